/*
 * Turns the tokens of a condition into a ScriptExpression and tests it later against the running
 * game. Parse strips the negations, splits the rest at the first operator and stores accessor,
 * operator and expected token without reading any value, so one parsed condition can be evaluated
 * repeatedly. Evaluate reads the accessor, converts the expected token, hands both to Compare and
 * applies the negation last. Compare tries nulls, references, strings, numbers and vectors in that
 * order, and its later steps rely on the earlier ones having returned.
 */
#include "app/ScriptExpression.h"

#include "app/Accessor.h"
#include "app/ValueJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace trainsim {

using engine::Value;
using engine::ValueKind;

namespace {

// Only Word tokens qualify, so a quoted "==" remains an ordinary value. The prefix test accepts
// both ~= and ~=0.5; Parse checks what follows the two characters.
bool IsOp(const ScriptToken& t) {
    if (t.kind != ScriptToken::Kind::Word) return false;
    const std::string& s = t.text;
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=" ||
           s.rfind("~=", 0) == 0;
}

/// The floats of a vector-like value (vectors, colours, quaternions, lists of numbers).
bool Floats(const Value& v, std::vector<double>& out) {
    out.clear();
    bool ok = std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, engine::Vector2>)
                out = {x.x, x.y};
            else if constexpr (std::is_same_v<T, engine::Vector3>)
                out = {x.x, x.y, x.z};
            else if constexpr (std::is_same_v<T, engine::Vector4> ||
                               std::is_same_v<T, engine::Quaternion>)
                out = {x.x, x.y, x.z, x.w};
            else if constexpr (std::is_same_v<T, engine::Color>)
                out = {x.r, x.g, x.b, x.a};
            else if constexpr (std::is_same_v<T, engine::ValueList>) {
                // A list counts only when every element gives a number, and strings are turned
                // away before asNumber is asked. On failure `out` may hold the elements read so
                // far, so test the result before using it.
                for (const Value& e : x) {
                    double d;
                    if (e.kind() == ValueKind::String || !e.asNumber(d)) return false;
                    out.push_back(d);
                }
            } else
                return false;
            return true;
        },
        v.v);
    return ok;
}

/// The object a reference value names (a component's object), or null when none or dead.
engine::Object* Target(const Value& v) {
    engine::Object* o = v.asObject();
    if (!o || !o->alive()) return nullptr;
    // A component stands for its game object: a reference to it equals a reference to that object,
    // and two components of one object equal each other.
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
    return o;
}

// A reference whose object is no longer alive counts as null, just like no value at all.
bool IsNull(const Value& v) {
    return v.isNone() || (v.kind() == ValueKind::Object && !Target(v));
}

} // namespace

bool ScriptExpression::Parse(std::span<const ScriptToken> t, ScriptExpression& out,
                             std::string& error) {
    // Clears what an earlier parse left behind; an old negate would invert the new condition and
    // an old tolerance would survive a plain ~=.
    out = ScriptExpression{};
    while (!t.empty() && t[0].IsWord("not")) {
        out.negate = !out.negate;
        t = t.subspan(1);
    }
    if (t.empty()) {
        error = "missing condition (ACCESSOR OP VALUE, log \"text\" or not ...)";
        return false;
    }
    // A `log` without a quoted text after it falls through and is read as an accessor.
    if (t[0].IsWord("log") && t.size() >= 2 && t[1].kind == ScriptToken::Kind::String) {
        if (t.size() != 2) {
            error = "log \"text\" takes nothing after the text";
            return false;
        }
        out.isLog = true;
        out.logText = t[1].text;
        return true;
    }
    size_t opAt = t.size();
    // Starting at 1 leaves the accessor at least one token, whatever the first one looks like.
    for (size_t i = 1; i < t.size(); ++i)
        if (IsOp(t[i])) {
            opAt = i;
            break;
        }
    out.accessor.assign(t.begin(), t.begin() + opAt);
    if (opAt == t.size()) return true; // a bare accessor: holds when true
    out.op = t[opAt].text;
    // For ~=0.5 the tolerance becomes 0.5 and the operator is cut back to ~=, the only spelling
    // Compare knows. A plain ~= skips this and keeps the default tolerance.
    if (out.op.size() > 2 && out.op.rfind("~=", 0) == 0) {
        bool isInt;
        if (!ScriptLexer::ParseNumber(std::string_view(out.op).substr(2), out.tolerance, isInt) ||
            out.tolerance < 0) {
            error = "'" + out.op + "': write the tolerance as a number, e.g. ~=0.5";
            return false;
        }
        out.op = "~=";
    }
    // Exactly one token may follow the operator. With `x == 1 2` opAt is 1 and the size 4, so 3 !=
    // 4 and the message names t[3], the 2.
    if (opAt + 2 != t.size()) {
        error = opAt + 1 == t.size() ? "missing value after " + out.op
                                     : "unexpected '" + t[opAt + 2].text + "' after the value";
        return false;
    }
    out.expected = t[opAt + 1];
    return true;
}

bool ScriptExpression::Compare(const Value& a, const std::string& op, const Value& b, double tol,
                               std::string& error) {
    const bool eqOp = op == "==" || op == "~=";
    // Inverting == keeps the two exact opposites for nulls and mixed types too: a string != a
    // number holds.
    if (op == "!=") return !Compare(a, "==", b, tol, error);
    // Must precede the reference step, which then sees a live target behind any Object value.
    // Ordering against null is false without an error.
    if (IsNull(b) || IsNull(a)) {
        if (eqOp) return IsNull(a) && IsNull(b);
        return false;
    }
    if (a.kind() == ValueKind::Object || b.kind() == ValueKind::Object) {
        if (!eqOp) {
            error = "references can only be compared with == and !=";
            return false;
        }
        return Target(a) == Target(b);
    }
    const std::string* sa = a.asString();
    const std::string* sb = b.asString();
    if (sa || sb) {
        if (!sa || !sb) return false; // a string never equals a number
        if (eqOp) return *sa == *sb;
        int c = sa->compare(*sb);
        return op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
    }
    double x, y;
    if (a.asNumber(x) && b.asNumber(y)) {
        // A float field holds a float: compare the expected value at the same precision.
        if (op == "==" && (a.kind() == ValueKind::Float || b.kind() == ValueKind::Float))
            return static_cast<float>(x) == static_cast<float>(y);
        if (op == "==") return x == y;
        // The 1e-9 absorbs rounding at the edge: as doubles, 0.8 - 0.7 comes out slightly above
        // 0.1 and would otherwise miss a tolerance of 0.1.
        if (op == "~=") return std::fabs(x - y) <= tol + 1e-9;
        return op == "<" ? x < y : op == "<=" ? x <= y : op == ">" ? x > y : x >= y;
    }
    std::vector<double> va, vb;
    if (Floats(a, va) && Floats(b, vb)) {
        if (!eqOp) {
            error = "vectors can only be compared with ==, != and ~=";
            return false;
        }
        if (va.size() != vb.size()) return false;
        for (size_t i = 0; i < va.size(); ++i) {
            // The tolerance applies to each component, not to the distance: [0,0] and [0.9,0.9]
            // match within 1 although they lie about 1.27 apart.
            if (op == "==" ? static_cast<float>(va[i]) != static_cast<float>(vb[i])
                           : std::fabs(va[i] - vb[i]) > tol + 1e-9)
                return false;
        }
        return true;
    }
    // For the kinds left over, ~= means plain equality and the tolerance plays no part.
    if (eqOp) return a == b;
    error = "cannot order " + a.describe() + " and " + b.describe();
    return false;
}

// `holds` stays false on every error, even under `not`, so a read that fails cannot satisfy a
// negated condition.
ScriptError ScriptExpression::Evaluate(bool& holds, std::string& actual) const {
    holds = false;
    if (isLog) {
        int n = engine::Log::CountSinceMark(logText);
        holds = (n > 0) != negate;
        actual = std::to_string(n) + " log lines contain " + ValueJson::Of(Value(logText)) +
                 " since the last mark";
        return {};
    }
    Value a;
    if (auto e = Accessor::Read(accessor, a)) {
        actual = e.message;
        return e;
    }
    actual = ValueJson::Of(a);
    bool r;
    std::string error;
    if (op.empty()) {
        double d;
        r = a.asNumber(d) ? d != 0 : false;
        if (a.kind() != ValueKind::Bool)
            return ScriptError::Make(ScriptError::Kind::Syntax,
                                     "a condition without an operator needs a true/false "
                                     "accessor; this one reads " +
                                         actual);
    } else {
        Value b;
        if (auto e = Accessor::TokenValue(expected, b)) return e;
        r = Compare(a, op, b, tolerance, error);
        if (!error.empty()) return ScriptError::Make(ScriptError::Kind::Syntax, error);
    }
    holds = r != negate;
    return {};
}

} // namespace trainsim
