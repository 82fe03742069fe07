/*
 * Runs scripted behaviours through the manager's update passes and checks which are called, in
 * what order, and what a change made in the middle of a pass does. Scripts write their calls to
 * the shared event list, and RunUpdatePass turns that list into short strings that a test compares
 * whole. A test changes the running pass through a script's onUpdate hook, then usually clears the
 * hook and runs a second pass to see the order that remains. The closing test leaves passes aside
 * and checks how the enabled flag is stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Objects/SceneTestSupport.h"

using namespace SceneTests;

namespace
{
typedef std::vector<std::string> Strings;

// The Update calls of one pass, as "<game object> <order>".
Strings RunUpdatePass()
{
    // Events of the set-up or of an earlier pass are dropped first, so the result covers this one
    // pass.
    Events().clear();
    GetBehaviourManager().Update();
    Strings calls;
    for (const std::string& event : Events())
    {
        // The leading colon keeps ":FixedUpdate " and ":LateUpdate " from matching. For
        // "MonoBehaviour:Early:Update -5" the match is at 19: the name is the 5 characters from
        // 14, the rest starts at 26 with its space, and the result is "Early -5".
        const size_t update = event.find(":Update ");
        if (update != std::string::npos)
            calls.push_back(event.substr(std::string("MonoBehaviour:").size(),
                                         update - std::string("MonoBehaviour:").size()) +
                            event.substr(update + std::string(":Update").size()));
    }
    return calls;
}
} // namespace

class BehaviourTest : public SceneTest
{
protected:
    // Gives each script a game object of its own that is already active. The order and the enabled
    // flag are set before the script is attached, so it has its final values when it meets the
    // active object.
    MonoBehaviour& Script(const char* name, int executionOrder, bool enabled = true)
    {
        GameObject& gameObject = MakeActiveGameObject(name);
        MonoBehaviour* script = static_cast<MonoBehaviour*>(
            Object::CreateObjectByClassID(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        // Reset comes before the two settings below, so it cannot overwrite them.
        script->Reset();
        script->executionOrder = executionOrder;
        script->SetEnabled(enabled);
        gameObject.AddComponentInternal(script);
        return *script;
    }
};

TEST_F(BehaviourTest, ExecutionOrdersRunAscendingAndInOrderOfJoiningWithinOne)
{
    Script("Default", 0);
    Script("Native", -1);
    Script("Early", -5);
    Script("DefaultLater", 0);
    // The scripts are created with orders 0, -1, -5, 0. Sorting gives -5, -1, 0, 0, and the two
    // zeros stay in the order they were created.
    EXPECT_EQ(RunUpdatePass(), (Strings{"Early -5", "Native -1", "Default 0", "DefaultLater 0"}));

    // These two passes are read from the raw event list, without RunUpdatePass, so the list has to
    // be cleared by hand. Comparing the whole list also shows that no Update call slips in.
    Events().clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ(Events(), (Strings{
                            "MonoBehaviour:Early:FixedUpdate -5",
                            "MonoBehaviour:Native:FixedUpdate -1",
                            "MonoBehaviour:Default:FixedUpdate 0",
                            "MonoBehaviour:DefaultLater:FixedUpdate 0",
                            "MonoBehaviour:Early:LateUpdate -5",
                            "MonoBehaviour:Native:LateUpdate -1",
                            "MonoBehaviour:Default:LateUpdate 0",
                            "MonoBehaviour:DefaultLater:LateUpdate 0",
                        }));
}

TEST_F(BehaviourTest, ABehaviourEnabledDuringUpdateFirstUpdatesInTheNextFrame)
{
    MonoBehaviour& trigger = Script("Trigger", 0);
    MonoBehaviour& later = Script("Later", 5, false);
    MonoBehaviour& same = Script("Same", 0, false);
    // Same shares the trigger's order and Later has a higher one, so both would still lie ahead of
    // the running pass. Neither may be called before the next pass.
    trigger.onUpdate = [&]
    {
        later.SetEnabled(true);
        same.SetEnabled(true);
    };
    EXPECT_EQ(RunUpdatePass(), (Strings{"Trigger 0"}));
    trigger.onUpdate = nullptr;
    EXPECT_EQ(RunUpdatePass(), (Strings{"Trigger 0", "Same 0", "Later 5"}));
}

TEST_F(BehaviourTest, DisablingABehaviourBeforeItsTurnSkipsItAndDisablingItselfStopsIt)
{
    MonoBehaviour& first = Script("First", 0);
    MonoBehaviour& second = Script("Second", 0);
    MonoBehaviour& third = Script("Third", 3);
    // Third is in another order group than the script that disables it, so the skip has to work
    // across groups.
    first.onUpdate = [&] { third.SetEnabled(false); };
    second.onUpdate = [&] { second.SetEnabled(false); };
    EXPECT_EQ(RunUpdatePass(), (Strings{"First 0", "Second 0"}));
    // First's hook is still set and disables Third again, which is already disabled; that must
    // change nothing.
    EXPECT_EQ(RunUpdatePass(), (Strings{"First 0"}));

    first.onUpdate = nullptr;
    second.onUpdate = nullptr;
    // First never left, so Second joins behind it and the original order comes back.
    second.SetEnabled(true);
    third.SetEnabled(true);
    // Re-enabled behaviours join the end of their order.
    EXPECT_EQ(RunUpdatePass(), (Strings{"First 0", "Second 0", "Third 3"}));
}

TEST_F(BehaviourTest, ABehaviourThatLeavesAndRejoinsDuringItsCallRunsNextPassAtTheEnd)
{
    MonoBehaviour& rejoining = Script("Rejoining", 0);
    Script("Other", 0);
    // After the hook the script stands behind Other, which the pass has not called yet. It must
    // still not get a second call in this pass.
    rejoining.onUpdate = [&]
    {
        rejoining.SetEnabled(false);
        rejoining.SetEnabled(true);
    };
    EXPECT_EQ(RunUpdatePass(), (Strings{"Rejoining 0", "Other 0"}));
    rejoining.onUpdate = nullptr;
    EXPECT_EQ(RunUpdatePass(), (Strings{"Other 0", "Rejoining 0"}));
}

TEST_F(BehaviourTest, ChangesMadeDuringACallToTheBehavioursAroundItKeepThePassInOrder)
{
    // B's call changes A (already called), C (next in line) or D (later);
    // the pass calls exactly those still waiting for their turn, and the
    // next pass keeps the order of joining.
    struct Case
    {
        // Shown by SCOPED_TRACE when a case fails, since all cases share the same expectations
        // below.
        const char* what;
        // Receives A, B, C and D in that order and runs inside B's Update call.
        std::function<void(MonoBehaviour&, MonoBehaviour&, MonoBehaviour&, MonoBehaviour&)> change;
        Strings firstPass;
        Strings nextPass;
    };
    // In the case where C leaves and rejoins, C is enabled again before its turn would come but
    // still loses it, so the first pass is A, B, D. The next pass finds C behind D.
    const Case cases[] = {
        {"next one leaves", [](auto&, auto&, auto& c, auto&) { c.SetEnabled(false); },
         {"A 0", "B 0", "D 0"}, {"A 0", "B 0", "D 0"}},
        {"called one leaves", [](auto& a, auto&, auto&, auto&) { a.SetEnabled(false); },
         {"A 0", "B 0", "C 0", "D 0"}, {"B 0", "C 0", "D 0"}},
        {"itself and the next leave", [](auto&, auto& b, auto& c, auto&) { b.SetEnabled(false), c.SetEnabled(false); },
         {"A 0", "B 0", "D 0"}, {"A 0", "D 0"}},
        {"next one leaves and rejoins", [](auto&, auto&, auto& c, auto&) { c.SetEnabled(false), c.SetEnabled(true); },
         {"A 0", "B 0", "D 0"}, {"A 0", "B 0", "D 0", "C 0"}},
        {"all that follow leave", [](auto&, auto&, auto& c, auto& d) { d.SetEnabled(false), c.SetEnabled(false); },
         {"A 0", "B 0"}, {"A 0", "B 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MonoBehaviour& a = Script("A", 0);
        MonoBehaviour& b = Script("B", 0);
        MonoBehaviour& cc = Script("C", 0);
        MonoBehaviour& d = Script("D", 0);
        // The hook refers to locals of this loop round, so it is cleared before the round ends.
        b.onUpdate = [&] { c.change(a, b, cc, d); };
        EXPECT_EQ(RunUpdatePass(), c.firstPass);
        b.onUpdate = nullptr;
        EXPECT_EQ(RunUpdatePass(), c.nextPass);
        // The next case creates four new scripts with the same names. Disabling these keeps them
        // out of its passes, and the empty pass below proves that they are gone.
        for (MonoBehaviour* script : {&a, &b, &cc, &d})
            script->SetEnabled(false);
        EXPECT_EQ(RunUpdatePass(), Strings());
    }
}

TEST_F(BehaviourTest, ABehaviourDestroyedBeforeItsTurnIsNotCalled)
{
    MonoBehaviour& first = Script("First", 0);
    Script("Second", 0);
    MonoBehaviour& third = Script("Third", 0);
    // Destroys the whole game object, and the script goes with it. The reference third must not be
    // used after this hook has run.
    first.onUpdate = [&] { DestroyObjectImmediate(third.GetGameObject()); };
    EXPECT_EQ(RunUpdatePass(), (Strings{"First 0", "Second 0"}));
    first.onUpdate = nullptr;
    EXPECT_EQ(RunUpdatePass(), (Strings{"First 0", "Second 0"}));
}

TEST_F(BehaviourTest, InALongListBehavioursThatLeaveFarAheadOfTheirTurnAreNotCalled)
{
    // Longer than the stretch a pass reads ahead of the behaviour it calls.
    std::vector<MonoBehaviour*> scripts;
    Strings all;
    for (int i = 0; i < 60; ++i)
    {
        std::string name = "S" + std::to_string(i);
        scripts.push_back(&Script(name.c_str(), 0));
        all.push_back(name + " 0");
    }
    // Covers the direct neighbour, one in the middle that is destroyed instead of disabled, and
    // the last in the list. The pointer scripts[30] is dead afterwards and is not touched again.
    scripts[0]->onUpdate = [&]
    {
        scripts[1]->SetEnabled(false);
        DestroyObjectImmediate(scripts[30]->GetGameObject());
        scripts[59]->SetEnabled(false);
    };
    Strings expected = all;
    // The names are unique, so each search removes exactly one entry and 57 of the 60 remain.
    for (const char* gone : {"S59 0", "S30 0", "S1 0"})
        expected.erase(std::find(expected.begin(), expected.end(), gone));
    EXPECT_EQ(RunUpdatePass(), expected);
    scripts[0]->onUpdate = nullptr;
    EXPECT_EQ(RunUpdatePass(), expected);
}

TEST_F(BehaviourTest, BehavioursThatLeaveAndRejoinBetweenPassesKeepTheOrderOfJoining)
{
    std::vector<MonoBehaviour*> scripts;
    Strings all;
    for (int i = 0; i < 12; ++i)
    {
        std::string name = "S" + std::to_string(i);
        scripts.push_back(&Script(name.c_str(), 0));
        all.push_back(name + " 0");
    }
    EXPECT_EQ(RunUpdatePass(), all);

    // Every third leaves; they rejoin in reverse order before the next pass.
    Strings expected;
    // Leaves S1, S2, S4, S5, S7, S8, S10 and S11, the expected pass while S0, S3, S6 and S9 are
    // out.
    for (int i = 0; i < 12; ++i)
        if (i % 3 != 0)
            expected.push_back(all[i]);
    for (int i = 0; i < 12; i += 3)
        scripts[i]->SetEnabled(false);
    EXPECT_EQ(RunUpdatePass(), expected);
    // The four join in the order S9, S6, S3, S0, so they must follow the eight that stayed in just
    // that order.
    for (int i = 9; i >= 0; i -= 3)
    {
        scripts[i]->SetEnabled(true);
        expected.push_back(all[i]);
    }
    // Joined and left again before any pass saw it.
    scripts[4]->SetEnabled(false);
    scripts[4]->SetEnabled(true);
    // S4 had kept its place until now, and leaving moves it to the very end. The final order is
    // S1, S2, S5, S7, S8, S10, S11, S9, S6, S3, S0, S4.
    expected.erase(std::find(expected.begin(), expected.end(), all[4]));
    expected.push_back(all[4]);
    EXPECT_EQ(RunUpdatePass(), expected);
    // A second pass without changes shows that the order has settled.
    EXPECT_EQ(RunUpdatePass(), expected);
}

TEST_F(BehaviourTest, EnlistedExactlyWhileEnabledAndActive)
{
    GameObject& gameObject = MakeGameObject("Sleeper");
    MonoBehaviour* script = AddComponent<MonoBehaviour>(gameObject);
    // The flag is switched while the game object is not active yet. It is remembered, but the
    // script must not join the pass.
    script->SetEnabled(false);
    script->SetEnabled(true);
    EXPECT_TRUE(script->GetEnabled());
    EXPECT_FALSE(script->IsEnlisted());
    EXPECT_TRUE(RunUpdatePass().empty());

    gameObject.Activate();
    EXPECT_TRUE(script->IsEnlisted());
    EXPECT_EQ(RunUpdatePass(), (Strings{"Sleeper 0"}));

    // Deactivating takes the script out of the pass and leaves its own flag set, so the flag alone
    // does not tell whether it is enlisted.
    gameObject.SetActive(false);
    EXPECT_FALSE(script->IsEnlisted());
    EXPECT_TRUE(script->GetEnabled());
    EXPECT_TRUE(RunUpdatePass().empty());
}

TEST_F(BehaviourTest, APassWithNoBehavioursCallsNothing)
{
    EXPECT_TRUE(RunUpdatePass().empty());
    // RunUpdatePass has cleared the events, so an event found here could only come from this
    // manager's pass.
    GetUpdateManager().Update();
    EXPECT_TRUE(Events().empty());
}

TEST_F(BehaviourTest, TheEnabledFlagIsStoredAsAnAlignedByte)
{
    MonoBehaviour& script = Script("Stored", 0, false);
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    WriteObjectToMemory(script, bytes, 0);
    // The game object reference (two ints), then the flag and its padding.
    ASSERT_EQ(bytes.size(), 12u);
    // Two 4-byte ints fill offsets 0 to 7, the flag is at 8, and three padding bytes bring the
    // total to 12. The script was created disabled, hence 0.
    EXPECT_EQ(bytes[8], 0);

    TypeTree tree;
    GenerateTypeTree(script, tree, 0);
    // The children are the game object reference and the flag. The assertion stops the test before
    // back() is used on an unexpected list.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& enabled = tree.m_Children.back();
    EXPECT_EQ(enabled.m_FieldName, "m_Enabled");
    EXPECT_EQ(enabled.m_TypeName, "UInt8");
    // Masking first allows further flags to be set, while every bit of 0x4101 has to be present.
    EXPECT_EQ(enabled.m_MetaFlags & 0x4101u, 0x4101u);
}
