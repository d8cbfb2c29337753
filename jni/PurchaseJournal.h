// PurchaseJournal: every purchase the host reports, kept on disk before the report returns.
//
// Read first: the host's store says a purchase succeeded from any thread, at any time:
// before the game has started, just before it closes, while the process ends. The
// report is written to "purchases.journal" in the player's data folder before paySucc
// returns (one line "P <ticket> <product id>", written through to the file), so it
// survives the process ending at any point after. The render thread credits the coins,
// commits the profile, and then appends "C <ticket>" for each purchase whose coins are
// committed. A purchase with a P line and no C line is outstanding: the next start
// credits it. The profile keeps the tickets credited but not yet marked in the journal
// (kCreditedKey), committed with the coins, so a crash between the two never credits a
// purchase twice. When nothing is outstanding the file is emptied.
// Before the data folder is known (paySucc before nativeSetPaths) reports are kept in
// memory and written once the folder is set. Without a data folder (an in-memory
// profile) the journal is memory only, like the profile.
// Only product ids of printable ASCII without spaces, at most kMaxProductId bytes, are
// kept; any other report is refused with one line. A journal file larger than
// kMaxFileBytes is read up to that size only (one line says so).
// Every member may be called from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class PurchaseJournal {
public:
    struct Entry {
        std::string ticket;
        std::string productId;
    };

    static constexpr const char* kFileName = "purchases.journal";
    static constexpr const char* kCreditedKey = "PURCHASES_CREDITED";
    static constexpr size_t kMaxProductId = 128;
    static constexpr size_t kMaxFileBytes = 4 << 20;

    PurchaseJournal() = default;
    ~PurchaseJournal();
    PurchaseJournal(const PurchaseJournal&) = delete;
    PurchaseJournal& operator=(const PurchaseJournal&) = delete;

    // Opens (or creates) the journal in `dataDir` ("" = memory only) and writes the
    // reports kept in memory so far; returns what earlier processes left outstanding.
    std::vector<Entry> open(const std::string& dataDir);
    // Records a reported purchase; false (and one line) when the id is refused.
    bool record(const std::string& productId, Entry* recorded);
    // Marks purchases as credited (their coins are committed).
    void markCredited(const std::vector<std::string>& tickets);
    // The profile's kCreditedKey list ("ticket ticket ..."): tickets whose coins were
    // committed by a run that ended before it marked them here. Marks them.
    void markCommitted(const std::string& ticketList);
    static std::string joinTickets(const std::vector<std::string>& tickets);
    // The purchases recorded and not yet marked credited, oldest first.
    std::vector<Entry> outstanding() const;
    bool isOutstanding(const std::string& ticket) const;
    // True when a product id would be kept (see above).
    static bool acceptable(const std::string& productId);

private:
    void appendLine(const std::string& line);  // with m_mutex held
    void compactIfDone();                      // with m_mutex held

    mutable std::mutex m_mutex;
    int m_fd = -1;
    bool m_opened = false;
    std::deque<Entry> m_outstanding;
    unsigned long long m_next = 0;
    std::string m_prefix;  // makes tickets unique across processes
};
