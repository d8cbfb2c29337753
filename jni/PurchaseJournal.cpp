// PurchaseJournal: the journal file's lines, its compaction and the tickets.
#include "PurchaseJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// A single write may take only part of the text, so the loop goes on from the bytes already taken:
// if 25 of 40 bytes go out, the next call starts at offset 25 and asks for 15. Empty text succeeds
// without a call.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string pathIn(const std::string& dir) {
    if (dir.empty()) return std::string();
    return dir.back() == '/' ? dir + PurchaseJournal::kFileName : dir + "/" + PurchaseJournal::kFileName;
}

}  // namespace

PurchaseJournal::~PurchaseJournal() {
    if (m_fd >= 0) ::close(m_fd);
}

// Journal lines are split at whitespace, so a space or newline inside an id would break its line
// apart. Only bytes 0x21 to 0x7E pass; reading them as unsigned char puts bytes of 0x80 and up
// above '~' instead of making them negative. An empty id passes too, and its P line reads back
// with an empty id.
bool PurchaseJournal::acceptable(const std::string& productId) {
    if (productId.size() > kMaxProductId) return false;
    for (unsigned char c : productId)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::vector<PurchaseJournal::Entry> PurchaseJournal::open(const std::string& dataDir) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Entry> earlier;
    if (m_opened) return earlier;
    // Only the first call does any work, and one with an empty folder counts as that call; later
    // calls return an empty list.
    m_opened = true;
    const std::string path = pathIn(dataDir);
    if (path.empty()) return earlier;  // memory only, like the profile

    std::error_code made;
    std::filesystem::create_directories(dataDir, made);  // as the settings store does
    // What earlier processes reported and did not see credited.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        // One byte more than the limit is asked for, which tells a file of exactly kMaxFileBytes
        // from a larger one.
        std::string text(kMaxFileBytes + 1, '\0');
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            engine::log("purchases: %s is larger than %zu bytes; only its start is read", path.c_str(), kMaxFileBytes);
            text.resize(kMaxFileBytes);
        }
        // A last line without its end was being written when the process ended.
        if (!text.empty() && text.back() != '\n') {
            engine::log("purchases: the last line of %s is cut short; skipped", path.c_str());
            // For "P a x\nP b" the last newline is at index 5, so everything from index 6 goes and
            // the first line stays. Without any newline the whole text goes. A text cut at the
            // size limit loses its partial last line here as well.
            text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
        }
        std::istringstream lines(text);
        std::string line;
        int bad = 0;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string kind, ticket, id, extra;
            fields >> kind >> ticket >> id >> extra;
            // A fourth field makes the line unreadable, which is what `extra` is there to catch.
            if (kind == "P" && !ticket.empty() && extra.empty() && acceptable(id)) {
                earlier.push_back(Entry{ticket, id});
            } else if (kind == "C" && !ticket.empty() && id.empty()) {
                // Lines are replayed in file order, so what remains at the end is each P without a
                // later C. A C whose ticket is not in the list removes nothing and is not counted
                // as bad.
                earlier.erase(
                    std::remove_if(earlier.begin(), earlier.end(), [&](const Entry& e) { return e.ticket == ticket; }),
                    earlier.end());
            } else if (!line.empty()) {
                ++bad;
            }
        }
        if (bad > 0) engine::log("purchases: %d unreadable line(s) in %s skipped", bad, path.c_str());
        if (!earlier.empty())
            engine::log("purchases: %zu purchase(s) of an earlier run not yet credited", earlier.size());
    }
    // Reports recorded before this call are already in the deque; the earlier run's go in front of
    // them to keep it oldest first.
    m_outstanding.insert(m_outstanding.begin(), earlier.begin(), earlier.end());

    // Written afresh with only what is outstanding, then appended to.
    const std::string temp = path + ".new";
    // The new contents are built under another name, so the old journal stays whole until the
    // rename replaces it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::string compact;
    for (const Entry& e : m_outstanding) compact += "P " + e.ticket + " " + e.productId + "\n";
    // The order matters: the data is synced to disk before the rename gives it the journal's name.
    // If a step fails, m_fd stays -1 and appendLine does nothing from then on.
    if (fd < 0 || !writeAll(fd, compact) || ::fsync(fd) != 0 || ::close(fd) != 0 ||
        std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::log("purchases: cannot write %s; purchases are kept in memory only", path.c_str());
        return earlier;
    }
    // O_APPEND puts each write at the current end of the file, so after compactIfDone empties it
    // the next line lands at offset 0.
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) engine::log("purchases: cannot open %s; purchases are kept in memory only", path.c_str());
    return earlier;
}

bool PurchaseJournal::record(const std::string& productId, Entry* recorded) {
    if (!acceptable(productId)) {
        engine::log("purchases: a purchase with a malformed product id (%zu bytes) is refused", productId.size());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The prefix is made once, under the lock, from the time in microseconds, the process id and a
    // per-process journal count, all in hex. With process id 4660 the first journal's tickets end
    // in ".1234.0.0", ".1234.0.1" and so on. They hold no spaces, as the line format needs.
    if (m_prefix.empty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        char text[64];
        static std::atomic<unsigned> journals{0};
        std::snprintf(
            text, sizeof text, "%llx.%x.%x",
            static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
            static_cast<unsigned>(::getpid()), journals.fetch_add(1));
        m_prefix = text;
    }
    Entry entry{m_prefix + "." + std::to_string(m_next++), productId};
    // The entry joins the list before the write, so it is outstanding in memory even when there is
    // no file or the write fails.
    m_outstanding.push_back(entry);
    // Written through to the file before the host's call returns; the kernel keeps it
    // if the process ends the next moment.
    appendLine("P " + entry.ticket + " " + entry.productId + "\n");
    if (recorded) *recorded = entry;
    return true;
}

void PurchaseJournal::markCredited(const std::vector<std::string>& tickets) {
    if (tickets.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string lines;
    for (const std::string& ticket : tickets) {
        // Credits come oldest first, so the search ends at once.
        auto it = std::find_if(m_outstanding.begin(), m_outstanding.end(),
                               [&](const Entry& e) { return e.ticket == ticket; });
        // A ticket that is unknown or already marked is skipped and gets no C line, so marking
        // twice is harmless.
        if (it == m_outstanding.end()) continue;
        m_outstanding.erase(it);
        lines += "C " + ticket + "\n";
    }
    // With nothing outstanding, emptying the file does the work of the C lines: the P lines they
    // would cancel go as well.
    if (m_outstanding.empty() && m_fd >= 0) {
        compactIfDone();
        return;
    }
    appendLine(lines);
}

// Tickets are matched against m_outstanding, so this has an effect on an earlier run's purchases
// only after open() has loaded them.
void PurchaseJournal::markCommitted(const std::string& ticketList) {
    std::vector<std::string> tickets;
    std::istringstream in(ticketList);
    std::string ticket;
    while (in >> ticket) tickets.push_back(ticket);
    markCredited(tickets);
}

// Builds the space-separated form that markCommitted splits again: "a" and "b" give "a b", and no
// tickets give an empty string.
std::string PurchaseJournal::joinTickets(const std::vector<std::string>& tickets) {
    std::string joined;
    for (const std::string& t : tickets) joined += (joined.empty() ? "" : " ") + t;
    return joined;
}

// The caller gets a copy made under the lock, so it can walk the list while other threads record
// or mark purchases.
std::vector<PurchaseJournal::Entry> PurchaseJournal::outstanding() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<Entry>(m_outstanding.begin(), m_outstanding.end());
}

bool PurchaseJournal::isOutstanding(const std::string& ticket) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& e : m_outstanding)
        if (e.ticket == ticket) return true;
    return false;
}

void PurchaseJournal::appendLine(const std::string& line) {
    if (m_fd < 0 || line.empty()) return;
    if (!writeAll(m_fd, line)) engine::log("purchases: cannot write the journal; this run keeps it in memory");
}

// Relies on markCredited having checked that nothing is outstanding and that m_fd is open.
void PurchaseJournal::compactIfDone() {
    if (::ftruncate(m_fd, 0) != 0) engine::log("purchases: cannot empty the journal");
}
