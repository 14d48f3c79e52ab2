// Messages, finding, instantiate and destroyed references.
#include "CoreTestTypes.h"

#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Empty;
using coretest::Recorder;

namespace {
class Objects : public ::testing::Test {
  protected:
    // The reset also empties the journal, which all Recorders in the process share.
    void SetUp() override { coretest::ResetEngine(); }
};
} // namespace

TEST_F(Objects, MessagesReachOnlyActiveEnabledReceiversWithTheirArgument) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    GameObject* off = GameObject::Create("Off");
    child->transform()->SetParent(root->transform());
    off->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Recorder>();
    auto* b = child->AddComponent<Recorder>();
    auto* c = off->AddComponent<Recorder>();
    auto* d = root->AddComponent<Recorder>();
    // Awake and OnEnable were already journalled under the default label "R", since they ran
    // inside AddComponent.
    a->label = "a", b->label = "b", c->label = "c", d->label = "d";
    // Two ways to be deaf: c is enabled but sits on an inactive object, while d is disabled on an
    // active one.
    off->SetActive(false);
    d->setEnabled(false);
    // Adding, deactivating and disabling all left entries; without this the count of 4 below would
    // include them.
    Recorder::journal.clear();

    struct Case {
        const char* method;
        Value arg;
    };
    const Case cases[] = {
        {"TakeInt", 7}, {"TakeFloat", 2.5f}, {"TakeString", "hi"}, {"TakeBool", true}};
    for (const Case& k : cases)
        root->SendMessage(k.method, k.arg);
    // TakeInt and TakeBool write the same field, so the 7 sent first has been replaced by 1.
    EXPECT_EQ(a->intValue, 1); // TakeBool(true) came last
    EXPECT_FLOAT_EQ(a->floatValue, 2.5f);
    EXPECT_EQ(a->stringValue, "hi");
    // Four messages with one entry each: b is on a child, which SendMessage does not visit, and c
    // and d are off.
    EXPECT_EQ(Recorder::journal.size(), 4u) << "only a receives SendMessage";

    Recorder::journal.clear();
    root->BroadcastMessage("TakeObject", Value(Ref<GameObject>(child)));
    // The broadcast goes down the hierarchy, parent before child, and still skips c and d.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a.TakeObject", "b.TakeObject"}));
    EXPECT_EQ(b->target.get(), child);

    // No receiver: nothing happens, nothing logged as an error.
    Recorder::journal.clear();
    root->BroadcastMessage("NoSuchMethod");
    EXPECT_TRUE(Recorder::journal.empty());
}

TEST_F(Objects, FindByNamePathTagAndType) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    b->tag = "Playerbody";
    b->AddComponent<Empty>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);

    // A bare name finds an object at any depth, here a child; the slash form below spells out the
    // way from the root.
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("A/B"), b);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(GameObject::FindWithTag("Playerbody"), b);
    EXPECT_EQ(FindObjectsOfType<Empty>().size(), 1u);
    EXPECT_EQ(b->path(), "A/B");
    // Transform::Find looks below the transform it is called on, so the name is relative to A.
    EXPECT_EQ(a->transform()->Find("B"), b->transform());
}

TEST_F(Objects, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* root = GameObject::Create("Train");
    GameObject* inner = GameObject::Create("Coach");
    inner->transform()->SetParent(root->transform());
    inner->transform()->setLocalPosition({0, 0, -10});
    GameObject* outside = GameObject::Create("Station");
    auto* r = root->AddComponent<Recorder>();
    auto* ri = inner->AddComponent<Recorder>();
    // Covers both kinds of reference: r points at an object and a component inside the subtree, ri
    // at an object outside it.
    r->intValue = 42;
    r->target = Ref<GameObject>(inner);
    r->peer = Ref<Recorder>(ri);
    ri->target = Ref<GameObject>(outside);

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* cr = copy->GetComponent<Recorder>();
    GameObject* copyInner = copy->transform()->Find("Coach")->gameObject();
    EXPECT_EQ(cr->intValue, 42);
    EXPECT_EQ(cr->target.get(), copyInner) << "a reference inside the subtree points at the copy";
    EXPECT_EQ(cr->peer.get(), copyInner->GetComponent<Recorder>());
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->target.get(), outside)
        << "outside references are kept";
    // The local pose is copied, so the new coach hangs 10 behind its own parent just as the
    // original does.
    EXPECT_NEAR(copyInner->transform()->localPosition().z, -10.0f, 1e-5f);

    // The copy takes over the active flag of its source.
    root->SetActive(false);
    GameObject* inactiveCopy = Instantiate(root);
    EXPECT_FALSE(inactiveCopy->activeSelf());
}

TEST_F(Objects, DestroyedObjectReadsAbsentWhileHeldComponentStaysReadable) {
    GameObject* go = GameObject::Create("GameManager");
    auto* r = go->AddComponent<Recorder>();
    r->intValue = 1234;
    Ref<Recorder> held(r);
    Ref<GameObject> obj(go);
    Destroy(go);
    // Destroy only marks the object; the end of this frame carries it out, so the references are
    // tested after it.
    Engine::Frame(0.02);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(held);
    // The Ref's truth test says whether the object still exists for the engine, while get() and ->
    // still reach the memory. Code that needs a live object must therefore test the Ref, not
    // compare get() with null.
    EXPECT_EQ(held.get()->intValue, 1234);
    EXPECT_EQ(held->label, "R");

    // Fields referring to the destroyed object now read as absent.
    auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
    // The reference is already dead when assigned, and a copy of it must read as absent too.
    other->target = obj;
    EXPECT_FALSE(other->target);
}

TEST_F(Objects, TransformHierarchyPoses) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    p->transform()->setPosition({10, 0, 0});
    p->transform()->setEulerAngles({0, 90, 0});
    // With false the child keeps its local pose and moves with its new parent; with true, as
    // further down, it keeps its world pose and the local one is recomputed.
    c->transform()->SetParent(p->transform(), false);
    // World x is the parent's 10 plus the 5 turned onto +X, giving 15.
    c->transform()->setLocalPosition({0, 0, 5});
    // +Z of a parent turned 90 degrees about Y points along +X.
    EXPECT_NEAR(c->transform()->position().x, 15.0f, 1e-4f);
    EXPECT_NEAR(c->transform()->forward().x, 1.0f, 1e-4f);

    // Re-parenting keeping the world pose, then detaching.
    GameObject* q = GameObject::Create("Q");
    q->transform()->setPosition({0, 3, 0});
    c->transform()->SetParent(q->transform(), true);
    EXPECT_NEAR(c->transform()->position().x, 15.0f, 1e-4f);
    // The child stays at world y 0 under a parent at y 3, so its local y must be 0 - 3 = -3.
    EXPECT_NEAR(c->transform()->localPosition().y, -3.0f, 1e-4f);
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 15.0f, 1e-4f);

    // The child stands at (15, 0, 0), so the target lies straight along +Z and forward has to
    // swing there from +X.
    c->transform()->LookAt(Vector3{15, 0, 10});
    EXPECT_NEAR(c->transform()->forward().z, 1.0f, 1e-4f);
}

TEST_F(Objects, RegistryConvertsValuesToFieldTypes) {
    auto* r = GameObject::Create("V")->AddComponent<Recorder>();
    const TypeInfo* t = TypeRegistry::Of<Recorder>();
    struct Case {
        const char* field;
        Value in;
        bool accepted;
        Value readBack;
    };
    // The cases run in order on one Recorder, so their order matters. A refused value must leave
    // the field as the case before set it: "x" is rejected and intValue still reads the 2 that
    // came from 2.0f.
    const Case cases[] = {
        {"intValue", 2.0f, true, 2},
        {"intValue", "x", false, 2},
        {"floatValue", 3, true, 3.0f},
        {"stringValue", Value(), true, ""},
        {"numbers", Vector3{3, 0, 2}, true, Value(ValueList{3, 0, 2})}, // a script's [3,0,2]
        {"numbers", Value(ValueList{1, 2}), true, Value(ValueList{1, 2})},
        {"numbers", "nope", false, Value(ValueList{1, 2})},
    };
    for (const Case& c : cases) {
        const FieldInfo* f = t->FindField(c.field);
        // Stops the test before a missing field would be dereferenced.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->set(r, c.in), c.accepted) << c.field << " <- " << c.in.describe();
        EXPECT_EQ(f->get(r), c.readBack) << c.field << " <- " << c.in.describe();
    }
}

TEST_F(Objects, DestroyedSubtreeStaysReadableWithoutItsParent) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    parent->transform()->setPosition({5, 0, 0});
    child->transform()->setLocalPosition({0, 1, 0});
    Ref<GameObject> heldChild(child);
    // Only the Transform is held here; nothing in the test keeps its object "Loose" alive.
    Ref<Transform> heldTransform(GameObject::Create("Loose")->transform());
    // Destroying the parent takes the child along, though only the child is held by a Ref.
    Destroy(parent);
    Destroy(heldTransform->gameObject());
    Engine::Frame(0.02);
    // The parent is gone; the held child still answers its last world pose and its name.
    EXPECT_FALSE(heldChild);
    // x comes from the parent's position and y from the child's own offset, so the pose must have
    // been settled before the parent went away.
    EXPECT_NEAR(heldChild->transform()->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(heldChild->transform()->position().y, 1.0f, 1e-5f);
    // The path was "Parent/Child" while the parent lived; now only the object's own name is left.
    EXPECT_EQ(heldChild->path(), "Child");
    // A Transform held on its own outlives its object and then has none.
    EXPECT_FALSE(heldTransform);
    EXPECT_EQ(heldTransform->gameObject(), nullptr);
}

TEST_F(Objects, ShutdownFreesEveryObjectTheScenesHeld) {
    // Objects and components hold each other until the engine destroys them; Engine::Shutdown
    // must release all of them (the sanitizer build checks the whole suite for leaks).
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    GameObject* kept = GameObject::Create("Kept");
    // An object kept across scene loads must still be released at shutdown.
    DontDestroyOnLoad(kept);
    auto* a = root->AddComponent<Recorder>();
    auto* b = child->AddComponent<Recorder>();
    auto* k = kept->AddComponent<Recorder>();
    // These make cycles: a holds the child, whose component b holds the root and a in turn.
    // Counted references in a ring never reach zero by themselves, so shutdown has to break them.
    a->target = Ref<GameObject>(child); // references across and up the hierarchy
    b->target = Ref<GameObject>(root);
    b->peer = Ref<Recorder>(a);
    k->peer = Ref<Recorder>(b);
    Engine::Frame(0.02);
    // Weak pointers watch without owning. The Refs made here are temporaries that are gone before
    // Shutdown, so they cannot keep anything alive.
    const std::weak_ptr<Object> watched[] = {Ref<GameObject>(root).shared(),
                                             Ref<GameObject>(child).shared(),
                                             Ref<GameObject>(kept).shared(),
                                             Ref<Recorder>(a).shared(),
                                             Ref<Recorder>(b).shared(),
                                             Ref<Recorder>(k).shared(),
                                             Ref<Transform>(child->transform()).shared()};
    Engine::Shutdown();
    // A weak pointer expires only when its last owner lets go, so a single leftover reference to
    // one of these objects fails the test.
    for (const auto& w : watched)
        EXPECT_TRUE(w.expired());
}
