/*
 * Checks two-way links, where an entry stores its partner and the index of the matching entry on
 * the partner's side. A link joins two lists, or a list and a single link. Removing an entry moves
 * another one, so the tests call ExpectMutual after changes to confirm that both sides still
 * agree. The lists and links are locals, and each test unlinks them all before they go out of
 * scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectLinkList.h"
#include "Tests/Objects/SceneOperationsTestSupport.h"

namespace SceneOperationsTests
{
namespace
{
typedef std::vector<std::string> Lines;

// Owners are probes so that a message reaches them.
class ObjectLinkListTest : public SceneOperationsTest
{
protected:
    Probe& MakeOwner(const std::string& tag)
    {
        Probe* probe = SceneTests::NewObject<Probe>();
        probe->tag = tag;
        return *probe;
    }

    // Every entry's partner points back at exactly this entry.
    static void ExpectMutual(const ObjectLinkList& list)
    {
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const ObjectLinkList::Entry& entry = list.GetEntry(i);
            // An index of -1 marks the partner as a single link, so it must be tested before the
            // cast. Treating one kind as the other would read the wrong members.
            if (entry.partnerIndex == -1)
            {
                const ObjectSingleLink* single = static_cast<const ObjectSingleLink*>(entry.partner);
                EXPECT_EQ(single->GetList(), &list);
                EXPECT_EQ(single->GetIndex(), i);
                continue;
            }
            const ObjectLinkList* partner = static_cast<const ObjectLinkList*>(entry.partner);
            // This is an assertion because the reads below use the index. A failure leaves only
            // this helper, and the calling test goes on.
            ASSERT_LT(entry.partnerIndex, partner->GetCount());
            EXPECT_EQ(partner->GetEntry(entry.partnerIndex).partner, &list);
            EXPECT_EQ(partner->GetEntry(entry.partnerIndex).partnerIndex, i);
        }
    }
};

TEST_F(ObjectLinkListTest, UnlinkingOneSideKeepsTheOtherLinksMutual)
{
    ObjectLinkList a(&MakeOwner("a")), b(&MakeOwner("b")), c(&MakeOwner("c"));
    a.Link(b);
    a.Link(c);
    c.Link(b);
    // a holds b, then c. Losing b moves the entry for c from index 1 to 0, and the entry that c
    // keeps for a must be changed to match.
    b.UnlinkAll();
    EXPECT_EQ(b.GetCount(), 0);
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetEntry(0).partner, &c);
    ASSERT_EQ(c.GetCount(), 1);
    ExpectMutual(a);
    ExpectMutual(c);
    a.UnlinkAll();
    EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(ObjectLinkListTest, RemovingAnEntrySwapsInTheLastAndRepairsItsPartner)
{
    ObjectLinkList hub(&MakeOwner("hub")), first(&MakeOwner("1")), second(&MakeOwner("2"));
    ObjectSingleLink third(&MakeOwner("3"));
    hub.Link(first);
    hub.Link(second);
    hub.LinkSingle(third);
    // The hub holds first, second and third. Removing index 0 moves third there, so its stored
    // index goes from 2 to 0 while second stays at 1.
    hub.RemoveEntry(0);
    ASSERT_EQ(hub.GetCount(), 2);
    EXPECT_EQ(hub.GetEntry(0).partner, &third);
    EXPECT_EQ(third.GetIndex(), 0);
    ExpectMutual(hub);

    // Relinking a single link takes it out of its old list first.
    ObjectLinkList other(&MakeOwner("other"));
    other.LinkSingle(third);
    EXPECT_EQ(hub.GetCount(), 1);
    EXPECT_EQ(hub.GetEntry(0).partner, &second);
    EXPECT_EQ(third.GetList(), &other);
    ExpectMutual(hub);
    ExpectMutual(other);
    third.Unlink();
    EXPECT_FALSE(third.IsLinked());
    EXPECT_EQ(third.GetIndex(), -1);
    EXPECT_EQ(other.GetCount(), 0);
    other.UnlinkAll();
    hub.UnlinkAll();
    EXPECT_EQ(second.GetCount(), 0);
}

TEST_F(ObjectLinkListTest, NotificationVisitsEveryPartnerOnceWhileReceiversUnlink)
{
    Probe& clip = MakeOwner("clip");
    ObjectLinkList asset(&clip);
    ObjectSingleLink a(&MakeOwner("a")), b(&MakeOwner("b")), c(&MakeOwner("c")), d(&MakeOwner("d"));
    for (ObjectSingleLink* link : {&a, &b, &c, &d})
        asset.LinkSingle(*link);
    // c unlinks itself; b unlinks itself and d, which was already visited.
    static_cast<Probe*>(c.GetOwner())->onMessage = [&c] { c.Unlink(); };
    static_cast<Probe*>(b.GetOwner())->onMessage = [&b, &d]
    {
        b.Unlink();
        d.Unlink();
    };

    // Partners are visited from the last index down. When c leaves index 2, d moves there but has
    // already been visited. When b leaves index 1, d moves to 1 and is then unlinked too, and a
    // still waits at 0.
    asset.SendMessageToLinked(kDidModifyMotion);
    EXPECT_EQ(Log(), (Lines{"d: OnDidModifyMotion", "c: OnDidModifyMotion", "b: OnDidModifyMotion",
                            "a: OnDidModifyMotion"}));
    ASSERT_EQ(asset.GetCount(), 1);
    EXPECT_EQ(asset.GetEntry(0).partner, &a);
    ExpectMutual(asset);
    asset.UnlinkAll();
    EXPECT_FALSE(a.IsLinked());
}

TEST_F(ObjectLinkListTest, ReserveGrowsCapacityWithoutLinking)
{
    ObjectLinkList list(&MakeOwner("list"));
    list.Reserve(8);
    EXPECT_EQ(list.GetCount(), 0);
    ObjectSingleLink single(&MakeOwner("single"));
    list.LinkSingle(single);
    EXPECT_EQ(list.GetCount(), 1);
    list.UnlinkAll();
}
} // namespace
} // namespace SceneOperationsTests
