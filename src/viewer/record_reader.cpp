/*
 * Turns the bytes of a record file, arriving in pieces, into the columns of a RecordTable. feed()
 * joins pieces into lines and takeLine() parses each with the small field functions, which move a
 * shared `p` along and give up at the first mismatch. Only a line that parsed to its end is
 * stored, so the columns stay equally long. finish() counts an unended last line as skipped;
 * resume() takes that back and goes on into another table, which append() then joins to the first.
 */
#include "viewer/record_reader.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace velmora {

namespace {

// ---- one field at a time; `p` moves past what was taken ---------------------------------

bool digits(const char*& p, const char* end, int count, int* v) {
    if (end - p < count) return false;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps a character below '0' to a huge number, so the one comparison
        // refuses both sides of the digit range.
        const unsigned d = unsigned(p[i]) - '0';
        if (d > 9) return false;
        n = n * 10 + int(d);
    }
    p += count;
    *v = n;
    return true;
}

bool expect(const char*& p, const char* end, char c) {
    if (p == end || *p != c) return false;
    ++p;
    return true;
}

// A decimal number of at most five digits, no sign, no blanks.
bool number(const char*& p, const char* end, uint32_t* v) {
    uint32_t n = 0;
    const char* start = p;
    while (p != end) {
        const unsigned d = unsigned(*p) - '0';
        if (d > 9) break;
        // A sixth digit fails the number instead of ending it, leading zeros included; five digits
        // cannot overflow `n`.
        if (p - start == 5) return false;
        n = n * 10 + d;
        ++p;
    }
    if (p == start) return false;
    *v = n;
    return true;
}

bool unsigned16(const char*& p, const char* end, uint16_t* v) {
    uint32_t n;
    if (!number(p, end, &n) || n > 65535) return false;
    *v = uint16_t(n);
    return true;
}

bool signed16(const char*& p, const char* end, int16_t* v) {
    const bool minus = p != end && *p == '-';
    if (minus) ++p;
    uint32_t n;
    // The negative side reaches one further: "-32768" passes, "32768" does not. A lone minus fails
    // in number().
    if (!number(p, end, &n) || n > (minus ? 32768u : 32767u)) return false;
    *v = int16_t(minus ? -int32_t(n) : int32_t(n));
    return true;
}

int daysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// MM-DD-YYYY<tab>HH:MM:SS<tab>
bool stamp(const char*& p, const char* end, RecordStamp* s) {
    if (!digits(p, end, 2, &s->month) || !expect(p, end, '-') || !digits(p, end, 2, &s->day) ||
        !expect(p, end, '-') || !digits(p, end, 4, &s->year) || !expect(p, end, '\t') ||
        !digits(p, end, 2, &s->hour) || !expect(p, end, ':') || !digits(p, end, 2, &s->minute) ||
        !expect(p, end, ':') || !digits(p, end, 2, &s->second) || !expect(p, end, '\t'))
        return false;
    // The month is checked first because daysInMonth() indexes its table with month - 1; a month
    // of 0 or 13 would read outside it.
    return s->month >= 1 && s->month <= 12 && s->day >= 1 &&
           s->day <= daysInMonth(s->month, s->year) && s->hour <= 23 && s->minute <= 59 &&
           s->second <= 59;
}

// Each column of the table holds the value of its record column, signed where that is.
constexpr bool tableFollowsTheColumns() {
    // The two arrays are paired by index. Only their length and signedness are compared here, so
    // the order of columns of one type must be kept by hand.
    if (std::size(kRecordTableColumns) != kRecordColumnCount) return false;
    for (size_t i = 0; i < kRecordColumnCount; ++i)
        if ((kRecordTableColumns[i].u == nullptr) != (kRecordColumns[i].u == nullptr)) return false;
    return true;
}
static_assert(tableFollowsTheColumns(), "one table vector per record column, of its type");

// One column's value, after its tab when it is not the first.
bool value(const char*& p, const char* end, const RecordColumn& c, RecordValues* v) {
    return c.u ? unsigned16(p, end, &(v->*c.u)) : signed16(p, end, &(v->*c.s));
}

bool word(const char*& p, const char* end, const char* w) {
    const size_t k = std::strlen(w);
    if (size_t(end - p) < k || std::memcmp(p, w, k) != 0) return false;
    p += k;
    return true;
}

// The recorder's header starts DATE<tab>TIME<tab>; a spreadsheet that saved the file may
// have dropped its last tab, so the rest is not looked at.
bool isHeader(const char* p, const char* end) {
    return word(p, end, kRecordDateLabel) && expect(p, end, '\t') &&
           word(p, end, kRecordTimeLabel) && expect(p, end, '\t');
}

}  // namespace

// ---- the calendar -----------------------------------------------------------------------------

int64_t StampSeconds(const RecordStamp& s) {
    // Days from 01-01-1970 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
    const int64_t y = s.year - (s.month <= 2);
    // Years run from March, which puts the leap day last, and are grouped in eras of 400 years or
    // 146097 days. Subtracting 399 rounds a negative year down: January of year 0 has y = -1 and
    // belongs to era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61 and
    // so on.
    const int64_t doy = (153 * (s.month + (s.month > 2 ? -3 : 9)) + 2) / 5 + s.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 01-01-1970, era is 4 and doe 135080, so 584388 + 135080 - 719468 gives day 0.
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + s.hour * 3600 + s.minute * 60 + s.second;
}

RecordStamp SecondsStamp(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division rounds toward zero, so second -1 would land on day 0; moved here, it becomes
    // 23:59:59 of day -1.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On an era's last day, doe 146096, this gives
    // 145999 / 365 = 399; without the last term it would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    RecordStamp s;
    s.day = int(doy - (153 * mp + 2) / 5 + 1);
    s.month = int(mp < 10 ? mp + 3 : mp - 9);
    s.year = int(yoe + era * 400 + (s.month <= 2));
    s.hour = int(rest / 3600);
    s.minute = int(rest / 60 % 60);
    s.second = int(rest % 60);
    return s;
}

// ---- the table ----------------------------------------------------------------------------

RecordValues RecordTable::values(size_t i) const {
    RecordValues v{};
    for (size_t k = 0; k < kRecordColumnCount; ++k) {
        const RecordColumn& c = kRecordColumns[k];
        const RecordTableColumn& t = kRecordTableColumns[k];
        if (c.u)
            v.*c.u = (this->*t.u)[i];
        else
            v.*c.s = (this->*t.s)[i];
    }
    return v;
}

// Fills the value columns only. size() counts `time`, so the caller must add the stamp and line
// number for the entry to be complete.
void RecordTable::push(const RecordValues& v) {
    for (size_t k = 0; k < kRecordColumnCount; ++k) {
        const RecordColumn& c = kRecordColumns[k];
        const RecordTableColumn& t = kRecordTableColumns[k];
        if (c.u)
            (this->*t.u).push_back(v.*c.u);
        else
            (this->*t.s).push_back(v.*c.s);
    }
}

RecordStamp RecordTable::stamp(size_t i) const { return SecondsStamp(time[i]); }

void RecordTable::clear() { *this = RecordTable(); }

// Starting from these counts, a reader numbers the added lines onward from the ones already read.
RecordTable RecordTable::countsOnly() const {
    RecordTable t;
    t.lines = lines;
    t.skipped = skipped;
    t.firstSkipped = firstSkipped;
    return t;
}

void RecordTable::append(RecordTable&& more) {
    const auto add = [](auto& to, auto& from) {
        if (to.empty())
            to = std::move(from);
        else
            to.insert(to.end(), from.begin(), from.end());
    };
    // Taken before `time` grows, since size() depends on it. With 100 entries here, a header at
    // entry 0 of `more` moves to 100.
    const size_t base = size();
    for (size_t h : more.headers) headers.push_back(base + h);
    for (const RecordTableColumn& c : kRecordTableColumns) {
        if (c.u)
            add(this->*c.u, more.*c.u);
        else
            add(this->*c.s, more.*c.s);
    }
    add(time, more.time), add(line, more.line);
    // The counts are replaced, not added: `more` started from this table's counts, so 20 lines
    // read after 500 already make 520.
    lines = more.lines;
    skipped = more.skipped;
    firstSkipped = more.firstSkipped;
    more.clear();
}

// ---- the reader ---------------------------------------------------------------------------

RecordReader::RecordReader(RecordTable& out) : t_(&out) {}

// The caller must have counted the line in `lines` already, as that is the number kept.
void RecordReader::badLine() {
    ++t_->skipped;
    if (t_->firstSkipped == 0) t_->firstSkipped = t_->lines;
}

void RecordReader::takeLine(const char* s, size_t n) {
    ++t_->lines;
    if (n > 0 && s[n - 1] == '\r') --n;
    if (n == 0) return;  // an empty line holds nothing to lose
    if (isHeader(s, s + n)) {
        t_->headers.push_back(t_->size());
        return;
    }
    const char* p = s;
    const char* end = s + n;
    RecordStamp when;
    RecordValues v;
    if (!stamp(p, end, &when)) return badLine();
    // The first value has no tab to check because stamp() took the one after the time.
    for (size_t k = 0; k < kRecordColumnCount; ++k)
        if ((k > 0 && !expect(p, end, '\t')) || !value(p, end, kRecordColumns[k], &v))
            return badLine();
    if (p != end && *p == '\t') ++p;  // a tab after the last value, as spreadsheets save it
    if (p != end) return badLine();

    t_->push(v);
    t_->time.push_back(StampSeconds(when));
    t_->line.push_back(uint32_t(t_->lines));
}

void RecordReader::feed(const char* data, size_t n) {
    const char* p = data;
    const char* end = data + n;
    while (p != end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl ? nl : end;
        const size_t len = size_t(stop - p);
        if (partLen_ == 0 && !overlong_ && nl) {
            takeLine(p, len);  // the usual case: the whole line lies in this piece
        } else if (!overlong_ && partLen_ + len <= kLineMax) {
            // Reached when a line is split between pieces; its bytes gather in `part_` until the
            // LF comes.
            std::memcpy(part_ + partLen_, p, len);
            partLen_ += len;
            if (nl) {
                takeLine(part_, partLen_);
                partLen_ = 0;
            }
        } else {
            // The bytes are dropped until the next LF, so memory stays bounded, and the whole run
            // counts as one skipped line. With 200 bytes held, 60 more exceed 256 and lead here.
            overlong_ = true;  // no record line is this long: binary or foreign text
            partLen_ = 0;
            if (nl) {
                ++t_->lines;
                badLine();
                overlong_ = false;
            }
        }
        p = nl ? nl + 1 : end;
    }
}

void RecordReader::finish() {
    if (cutCounted_ || (partLen_ == 0 && !overlong_)) return;
    // Saved before badLine() may set it, so that resume() can restore it.
    firstSkippedBefore_ = t_->firstSkipped;
    ++t_->lines;
    badLine();
    cutCounted_ = true;  // the cut line stays here in case the file goes on
}

void RecordReader::resume(RecordTable& out) {
    t_ = &out;
    if (!cutCounted_) return;
    // `out` must hold the counts as finish() left them. The held bytes stay, so the next feed()
    // completes the line under its old number: 41 goes back to 40 and is counted as 41 again.
    --t_->lines;
    --t_->skipped;
    t_->firstSkipped = firstSkippedBefore_;
    cutCounted_ = false;
}

}  // namespace velmora
