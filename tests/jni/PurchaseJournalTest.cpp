// The purchase journal and the queue of host calls, without a JVM: what a process
// leaves is found by the next, a crash at any line loses nothing and credits nothing
// twice, hostile files and ids are refused in bounded memory, and many threads at once
// lose no report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "HostCallQueue.h"
#include "PurchaseJournal.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> ids(const std::vector<PurchaseJournal::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.productId);
    return out;
}

}  // namespace

TEST(JniPurchaseJournal, WhatOneProcessReportedTheNextFinds) {
    testsupport::TempDir dir;
    {
        PurchaseJournal first;
        EXPECT_TRUE(first.open(dir.path()).empty());
        PurchaseJournal::Entry a, b;
        ASSERT_TRUE(first.record("com.dorvel.coins5", &a));
        ASSERT_TRUE(first.record("com.dorvel.coins3", &b));
        first.markCredited({a.ticket});
    }  // the process ends: b was never credited
    PurchaseJournal next;
    const auto earlier = next.open(dir.path());
    EXPECT_EQ(ids(earlier), std::vector<std::string>{"com.dorvel.coins3"});
    next.markCredited({earlier[0].ticket});
    EXPECT_TRUE(next.outstanding().empty());
    EXPECT_EQ(readFile(fs::path(dir.path()) / PurchaseJournal::kFileName), "")
        << "nothing outstanding: the file is emptied";
}

TEST(JniPurchaseJournal, ReportsBeforeTheFolderIsKnownAreWrittenWhenItIs) {
    testsupport::TempDir dir;
    PurchaseJournal journal;
    ASSERT_TRUE(journal.record("com.dorvel.coins1", nullptr));
    EXPECT_TRUE(journal.open(dir.path()).empty()) << "this run's own reports are not an earlier run's";
    EXPECT_EQ(ids(journal.outstanding()), std::vector<std::string>{"com.dorvel.coins1"});
    PurchaseJournal next;
    EXPECT_EQ(ids(next.open(dir.path())), std::vector<std::string>{"com.dorvel.coins1"});
}

TEST(JniPurchaseJournal, CoinsCommittedButNotMarkedAreNotCreditedAgain) {
    testsupport::TempDir dir;
    std::string committed;
    {
        PurchaseJournal run;
        run.open(dir.path());
        PurchaseJournal::Entry a, b;
        run.record("com.dorvel.coins5", &a);
        run.record("com.dorvel.coins4", &b);
        // The profile committed a's coins with its ticket; the process died before the C line.
        committed = PurchaseJournal::joinTickets({a.ticket});
    }
    PurchaseJournal next;
    EXPECT_EQ(next.open(dir.path()).size(), 2u);
    next.markCommitted(committed);
    EXPECT_EQ(ids(next.outstanding()), std::vector<std::string>{"com.dorvel.coins4"});
}

TEST(JniPurchaseJournal, AFileCutOrGarbledKeepsItsGoodLines) {
    testsupport::TempDir dir;
    const fs::path file = fs::path(dir.path()) / PurchaseJournal::kFileName;
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"cut in the middle of its last line", "P t1 com.dorvel.coins5\nP t2 com.dor", {"com.dorvel.coins5"}},
        {"a C line cut short", "P t1 com.dorvel.coins5\nC", {"com.dorvel.coins5"}},
        {"garbage and binary", "P t1 com.dorvel.coins2\n\x01\x02zz\nX y z\nP t2 a b c\n", {"com.dorvel.coins2"}},
        {"a C line for an unknown ticket", "C nobody\nP t3 com.dorvel.coins6\n", {"com.dorvel.coins6"}},
        {"an id with a control byte", "P t4 com.\x7f\n", {}},
    };
    for (const Case& c : cases) {
        { std::ofstream(file, std::ios::binary) << c.text; }
        PurchaseJournal journal;
        EXPECT_EQ(ids(journal.open(dir.path())), c.want) << c.name;
    }
}

TEST(JniPurchaseJournal, AHugeFileIsReadOnlyUpToItsLimit) {
    testsupport::TempDir dir;
    {
        std::ofstream out(fs::path(dir.path()) / PurchaseJournal::kFileName, std::ios::binary);
        const std::string line = "P t com.dorvel.coins5\n";
        for (size_t n = 0; n < PurchaseJournal::kMaxFileBytes / line.size() + 1000; ++n) out << line;
    }
    PurchaseJournal journal;
    const auto earlier = journal.open(dir.path());
    EXPECT_LE(earlier.size(), PurchaseJournal::kMaxFileBytes / 22 + 1);
    EXPECT_GT(earlier.size(), 1000u);
}

TEST(JniPurchaseJournal, RefusesIdsThatCouldBreakItsLines) {
    const std::vector<std::string> refused = {
        "two words", "line\nbreak", std::string(129, 'a'), "tab\there", std::string("nul\0x", 5), "\xc3\xa9t\xc3\xa9"};
    PurchaseJournal journal;
    for (const std::string& id : refused) EXPECT_FALSE(journal.record(id, nullptr)) << id;
    EXPECT_TRUE(journal.outstanding().empty());
    EXPECT_TRUE(journal.record("", nullptr)) << "an empty id is handed on (it credits nothing)";
    EXPECT_TRUE(journal.record(std::string(128, 'a'), nullptr));
}

TEST(JniPurchaseJournal, ManyThreadsAtOnceLoseNoReport) {
    testsupport::TempDir dir;
    PurchaseJournal journal;
    journal.open(dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) journal.record("com.dorvel.coins5", nullptr);
        });
    for (auto& t : threads) t.join();
    const auto all = journal.outstanding();
    ASSERT_EQ(all.size(), 16000u);
    std::set<std::string> tickets;
    for (const auto& e : all) tickets.insert(e.ticket);
    EXPECT_EQ(tickets.size(), 16000u) << "every ticket is its own";
    PurchaseJournal next;
    EXPECT_EQ(next.open(dir.path()).size(), 16000u) << "every line reached the file whole";
}

TEST(JniHostCallQueue, KeepsTheOrderAndRefusesOnlyTouchesInAFlood) {
    HostCallQueue queue;
    for (size_t i = 0; i < HostCallQueue::kMaxCalls; ++i) {
        HostCall touch(HostCall::Kind::TouchMoved);
        touch.id = static_cast<int>(i);
        ASSERT_TRUE(queue.push(touch));
    }
    EXPECT_FALSE(queue.push(HostCall(HostCall::Kind::TouchBegan))) << "a touch past the limit is refused";
    EXPECT_TRUE(queue.push(HostCall(HostCall::Kind::PaySucc))) << "a purchase never is";
    EXPECT_TRUE(queue.push(HostCall(HostCall::Kind::ExitApp)));
    const auto taken = queue.takeAll();
    ASSERT_EQ(taken.size(), HostCallQueue::kMaxCalls + 2);
    for (size_t i = 0; i < HostCallQueue::kMaxCalls; ++i) ASSERT_EQ(taken[i].id, static_cast<int>(i));
    EXPECT_EQ(taken[HostCallQueue::kMaxCalls].kind, HostCall::Kind::PaySucc);
    EXPECT_EQ(taken.back().kind, HostCall::Kind::ExitApp);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.push(HostCall(HostCall::Kind::TouchBegan))) << "room again once taken";
}

TEST(JniPurchaseJournal, MakesItsFolderWhenTheHostHasNotYet) {
    testsupport::TempDir dir;
    const fs::path folder = fs::path(dir.path()) / "not" / "made";
    PurchaseJournal journal;
    journal.open(folder.string());
    ASSERT_TRUE(journal.record("com.dorvel.coins5", nullptr));
    EXPECT_NE(readFile(folder / PurchaseJournal::kFileName).find("com.dorvel.coins5"), std::string::npos);
}
