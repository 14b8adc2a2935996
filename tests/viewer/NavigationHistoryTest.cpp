/*
 * Tests a history of opened record codes kept as numbered rows, where row 0 is an empty entry and
 * each push adds a newer row. Back and forward take an Open callback and pass it the code of the
 * row they step to. Opened records those codes in order, so each test compares the exact sequence
 * of openings. The tests also cover wrapping past row 0, pushing while browsing, the 30-row cap,
 * and a callback that throws.
 */
#include "viewer/NavigationHistory.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each open() returns a callback that captures this, so codes builds up across every step in call
// order, and the Opened value must outlive the steps that use it.
struct Opened {
    QStringList codes;
    NavigationHistory::Open open()
    {
        return [this](const QString& c) { codes << c; };
    }
};

TEST(NavigationHistory, BackAndForwardWalkTheRows)
{
    NavigationHistory h;
    Opened o;
    for (const char* c : {"A", "B", "C"})
        h.push(c);
    EXPECT_EQ(h.newestRow(), 3);

    h.forward(o.open());  // at position 0: nothing
    EXPECT_TRUE(o.codes.isEmpty());

    h.back(o.open());
    h.back(o.open());
    h.back(o.open());  // the empty row 0
    h.back(o.open());  // jumps to newestRow - 1 again
    // Worked through with rows "", A, B, C: the steps land on rows 2, 1 and 0, then wrap from 0 to
    // newestRow - 1 = 2, so the fourth back opens B again, not C.
    EXPECT_EQ(o.codes, (QStringList{"B", "A", "", "B"}));
    EXPECT_EQ(h.shownRow(), 2);

    h.forward(o.open());
    EXPECT_EQ(o.codes.last(), "C");
    EXPECT_EQ(h.shownRow(), 3);
    h.forward(o.open());  // at newestRow: nothing
    EXPECT_EQ(o.codes.size(), 5);
    EXPECT_FALSE(h.navigating());
}

TEST(NavigationHistory, OpeningWhileBrowsingKeepsThePosition)
{
    NavigationHistory h;
    Opened o;
    for (const char* c : {"A", "B", "C"})
        h.push(c);
    h.back(o.open());
    h.back(o.open());
    ASSERT_EQ(h.shownRow(), 1);
    // D goes on as a newer row, but the shown row stays at 1, so the next back steps to row 0.
    h.push("D");
    EXPECT_EQ(h.shownRow(), 1);
    h.back(o.open());
    EXPECT_EQ(o.codes.last(), "");  // row 0
}

TEST(NavigationHistory, The31stOpenShiftsTheRows)
{
    NavigationHistory h;
    for (int i = 1; i <= 30; ++i)
        h.push(QString::number(i));
    EXPECT_EQ(h.newestRow(), 30);
    EXPECT_EQ(h.row(0), "");
    EXPECT_EQ(h.row(30), "30");
    // Thirty codes plus the empty row fill rows 0 to 30, so a 31st push drops the oldest row and
    // shifts every row down by one.
    h.push("31");
    EXPECT_EQ(h.newestRow(), 30);
    EXPECT_EQ(h.row(0), "1");  // the empty row 0 was dropped
    EXPECT_EQ(h.row(29), "30");
    EXPECT_EQ(h.row(30), "31");
    h.push("32");
    EXPECT_EQ(h.row(0), "2");
}

TEST(NavigationHistory, AFailingOpenEndsTheStepCleanly)
{
    NavigationHistory h;
    h.push("A");
    h.push("B");
    // The throw passes through back, yet navigating() is reset afterwards, so a later step is not
    // blocked.
    EXPECT_THROW(h.back([](const QString&) { throw std::runtime_error("database"); }), std::runtime_error);
    EXPECT_FALSE(h.navigating());
}

}  // namespace
