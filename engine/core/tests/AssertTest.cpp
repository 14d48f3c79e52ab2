// The two tiers of errors: ENGINE_ASSERT stops at a programmer error where checks are on, and
// a call by name that nothing receives warns once per name in debug checks, never as an error.
#define ENGINE_ASSERTS 1 // this file's checks are on whatever the build type
#include "CoreTestTypes.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using coretest::Recorder;

TEST(EngineAssert, AFailedCheckNamesTheConditionTheMessageAndThePlaceThenAborts) {
    int size = 2;
    ENGINE_ASSERT(size == 2, "never fires"); // a holding check does nothing
    EXPECT_DEATH(ENGINE_ASSERT(size < 1, "index out of range"),
                 "assertion failed: size < 1 \\(index out of range\\) at .*AssertTest.cpp:[0-9]+");
}

namespace {
class NoReceiver : public ::testing::Test {
  protected:
    void SetUp() override {
        coretest::ResetEngine();
        DebugChecks::SetEnabled(true);
        DebugChecks::ResetWarnings();
        listener_ = Log::AddListener([this](LogLevel level, std::string_view line) {
            lines_.push_back((level == LogLevel::Warning ? "warning: " : "other: ") +
                             std::string(line));
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        DebugChecks::SetEnabled(false);
        DebugChecks::ResetWarnings();
    }
    int listener_ = 0;
    std::vector<std::string> lines_;
};
} // namespace

TEST_F(NoReceiver, AMessageNobodyHandlesWarnsOncePerNameAndOnlyWithDebugChecks) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Recorder>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);

    root->BroadcastMessage("Ping");   // taken below: no warning
    off->SendMessage("NoSuchMethod"); // an inactive object gets nothing, on purpose
    root->SendMessage("Ping");        // only the child has Ping: the root has no receiver
    root->BroadcastMessage("Pnig");   // misspelled
    child->SendMessage("Pnig");       // the same name again: no second warning
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "warning: no receiver for message 'Ping' (a call by name that nothing "
                         "handles; check the spelling)");
    EXPECT_EQ(lines_[1].rfind("warning: no receiver for message 'Pnig'", 0), 0u) << lines_[1];

    DebugChecks::SetEnabled(false); // as in Release builds
    root->SendMessage("Other");
    EXPECT_EQ(lines_.size(), 2u);
}
