/*
 * Turns a cell's number and its spreadsheet format code into the text to display. The code is cut
 * into sections at semicolons, each section becomes a list of tokens, and one list is chosen by
 * its condition or by the value's sign. That list then decides the path: general text, a date
 * built from the serial day number, or digits filled into placeholders. Whether a minus is shown
 * is settled when the section is chosen, because a negative section writes its own sign. No state
 * is kept between calls.
 */
#include "CellNumberFormat.h"

#include "app/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nubo {

namespace {

// Date covers calendar, clock and era letters alike; Elapsed is a bracketed running total such as
// [h], and Text is the @ placeholder.
enum class Tok { Literal, Digit, Point, Comma, Percent, Exponent, Text, General, Date, Elapsed, AmPm };

struct Token {
    Tok kind;
    std::string text; // literal text, digit placeholder, date part ("yyyy", "m", …) or exponent sign
};

// A section's bracketed test: [>=100] gives op ">=" and value 100. Check present before calling
// Matches, since an empty op would be compared as "equal to 0".
struct Condition {
    bool present = false;
    std::string op;
    double value = 0;
};

char Lower(char c)
{
    // The cast matters: tolower is undefined for negative values, which UTF-8 bytes above 0x7F
    // have where char is signed.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word)
{
    if (pos + word.size() > text.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[pos + i]) != Lower(word[i]))
            return false;
    }
    return true;
}

// The character at text[pos] as UTF-8 text (U+FFFD for bytes that are not one) and its length in bytes.
std::string CharacterAt(std::string_view text, size_t pos, size_t &length)
{
    const Utf8Char ch = NextUtf8Char(text, pos);
    length = ch.length;
    if (ch.valid)
        return std::string(text.substr(pos, ch.length));
    std::string replacement;
    AppendUtf8(replacement, ch.codePoint);
    return replacement;
}

// Cuts only at semicolons outside quotes and brackets, and keeps the quotes, brackets and
// backslashes because Tokenize reads them again. The result has at least one section, and empty
// ones are kept: "0;;" gives "0", "" and "".
std::vector<std::string> SplitSections(std::string_view code)
{
    std::vector<std::string> sections(1);
    bool quoted = false;
    bool bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // An escaped character is copied together with its backslash, so that \; does not end the
        // section and \" does not open a quote.
        if (!quoted && !bracket && c == '\\' && i + 1 < code.size()) {
            sections.back() += code.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '"' && !bracket)
            quoted = !quoted;
        else if (c == '[' && !quoted)
            bracket = true;
        else if (c == ']' && !quoted)
            bracket = false;
        else if (c == ';' && !quoted && !bracket) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// A bracketed tag: a condition, an elapsed-time part, a currency literal, or a colour/locale to drop.
void ReadTag(std::string_view tag, std::vector<Token> &tokens, Condition &cond)
{
    if (tag.empty())
        return;
    if (tag[0] == '<' || tag[0] == '>' || tag[0] == '=') {
        size_t n = 1;
        // Takes in two-character operators such as <= and <>; what follows goes to atof, which
        // yields 0 when there is no number.
        while (n < tag.size() && (tag[n] == '=' || tag[n] == '>'))
            ++n;
        cond.present = true;
        cond.op = std::string(tag.substr(0, n));
        cond.value = std::atof(std::string(tag.substr(n)).c_str());
        return;
    }
    if (tag[0] == '$') {
        // The text between $ and the dash is the currency: [$¥-411] gives "¥", while [$-411] gives
        // an empty literal. The dash cannot be at index 0, so dash - 1 does not wrap.
        const size_t dash = tag.find('-');
        tokens.push_back(
            {Tok::Literal, std::string(tag.substr(1, dash == std::string_view::npos ? tag.npos : dash - 1))});
        return;
    }
    const char first = Lower(tag[0]);
    // Only a run of one repeated letter counts, so [Magenta] is dropped although it starts with m.
    // The run shrinks to one letter, which is what IsMinute and FormatDate compare with.
    if ((first == 'h' || first == 'm' || first == 's') &&
        tag.find_first_not_of(tag[0]) == std::string_view::npos) {
        tokens.push_back({Tok::Elapsed, std::string(1, first)});
    }
}

// The order of the branches matters. "General" must be tried before the era letter g, AM/PM before
// the date letters a and m, and E+ or E- before the era year e; otherwise the shorter reading
// would win.
std::vector<Token> Tokenize(std::string_view code, Condition &cond)
{
    std::vector<Token> tokens;
    auto literal = [&](std::string_view text) {
        // Neighbouring literals are joined into one token, including onto a currency literal
        // pushed by ReadTag.
        if (!tokens.empty() && tokens.back().kind == Tok::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Tok::Literal, std::string(text)});
    };
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        const char lc = Lower(c);
        if (c == '"') {
            const size_t end = code.find('"', i + 1);
            // An unclosed quote runs to the end of the section; i then lands one past the end,
            // which still stops the loop.
            const size_t stop = end == std::string_view::npos ? code.size() : end;
            literal(code.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            if (i + 1 < code.size()) {
                size_t len = 0;
                // Reads a whole UTF-8 character, so a multi-byte one is not split. After a
                // backslash it is shown, after _ it becomes one space, and after * it is skipped.
                const std::string escaped = CharacterAt(code, i + 1, len);
                if (c == '\\')
                    literal(escaped);
                else if (c == '_')
                    literal(" ");
                i += 1 + len;
            } else {
                ++i;
            }
        } else if (c == '[') {
            const size_t end = code.find(']', i);
            const size_t stop = end == std::string_view::npos ? code.size() : end;
            ReadTag(code.substr(i + 1, stop - i - 1), tokens, cond);
            i = stop + 1;
        } else if (StartsWithNoCase(code, i, "General")) {
            tokens.push_back({Tok::General, {}});
            i += 7;
        } else if (StartsWithNoCase(code, i, "AM/PM") || StartsWithNoCase(code, i, "A/P")) {
            const size_t len = StartsWithNoCase(code, i, "AM/PM") ? 5 : 3;
            tokens.push_back({Tok::AmPm, std::string(code.substr(i, len))});
            i += len;
        } else if (c == '0' || c == '#' || c == '?') {
            tokens.push_back({Tok::Digit, std::string(1, c)});
            ++i;
        } else if (c == '.') {
            tokens.push_back({Tok::Point, {}});
            ++i;
        } else if (c == ',') {
            tokens.push_back({Tok::Comma, {}});
            ++i;
        } else if (c == '%') {
            tokens.push_back({Tok::Percent, {}});
            ++i;
        } else if (c == '@') {
            tokens.push_back({Tok::Text, {}});
            ++i;
        } else if (lc == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
            tokens.push_back({Tok::Exponent, std::string(1, code[i + 1])});
            i += 2;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'g' || lc == 'e' ||
                   lc == 'a') {
            // A run of one letter in either case becomes a single lower-case token, whose length
            // later selects the form: "MMM" is stored as "mmm".
            size_t n = 1;
            while (i + n < code.size() && Lower(code[i + n]) == lc)
                ++n;
            tokens.push_back({Tok::Date, std::string(n, lc)});
            i += n;
        } else {
            size_t len = 0;
            literal(CharacterAt(code, i, len));
            i += len;
        }
    }
    return tokens;
}

bool HasKind(const std::vector<Token> &tokens, Tok kind)
{
    for (const auto &t : tokens) {
        if (t.kind == kind)
            return true;
    }
    return false;
}

bool Matches(const Condition &cond, double v)
{
    if (cond.op == "<")
        return v < cond.value;
    if (cond.op == "<=")
        return v <= cond.value;
    if (cond.op == ">")
        return v > cond.value;
    if (cond.op == ">=")
        return v >= cond.value;
    if (cond.op == "<>")
        return v != cond.value;
    // Handles "=" and also any operator text not listed above.
    return v == cond.value;
}

// ---- dates ----

struct DateParts {
    // month and day count from 1, weekday from 0 for Sunday. elapsedDays keeps the unsplit serial
    // for running totals such as [h].
    int64_t year, month, day, weekday, hour, minute, second;
    double elapsedDays;
};

// Civil date of a day count since 1970-01-01.
void CivilFromDays(int64_t z, int64_t &y, int64_t &m, int64_t &d)
{
    // Moves day 0 to 0000-03-01. With years that start in March, the leap day comes last and does
    // not shift the other months. For 1970-01-01, z becomes 719468: era 4, doe 135080, yoe 369,
    // doy 306 and mp 10, which is month 1, day 1 and year 369 + 1600 + 1.
    z += 719468;
    // 146097 is the number of days in 400 years. The subtraction for negative z makes the division
    // round down, which keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

DateParts SplitSerial(double serial, bool date1904)
{
    DateParts p{};
    int64_t days = int64_t(std::floor(serial));
    // Rounds to the nearest second, which can reach a full day: 1.999999 gives 86400 seconds and
    // so becomes day 2 at 00:00:00. The carry has to come before the date is worked out from days.
    int64_t seconds = int64_t(std::llround((serial - double(days)) * 86400.0));
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    p.elapsedDays = serial;
    p.hour = seconds / 3600;
    p.minute = seconds / 60 % 60;
    p.second = seconds % 60;
    if (!date1904 && days == 60) {
        // The 1900 system counts a 29 February 1900 that never was.
        p.year = 1900;
        p.month = 2;
        p.day = 29;
        p.weekday = 3;
        return p;
    }
    // Days from 1970-01-01. In the 1900 system serial 1 is 1900-01-01 and, after the false leap day,
    // serial 61 is 1900-03-01; in the 1904 system serial 0 is 1904-01-01.
    const int64_t base = date1904 ? -24107 : (days < 60 ? -25568 : -25569);
    const int64_t unixDays = base + days;
    CivilFromDays(unixDays, p.year, p.month, p.day);
    // Adding 7 keeps the remainder positive for days before 1970: -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    p.weekday = ((unixDays % 7) + 7 + 4) % 7; // 1970-01-01 was a Thursday
    return p;
}

struct Era {
    int64_t start; // yyyymmdd of the first day
    // The calendar year counted as year 1 of the era, even when the era began late in it.
    int64_t firstYear;
    const char *latin;
    const char *shortName;
    const char *name;
};

// Must stay ordered from newest to oldest, since EraOf returns the first era that has begun by the
// date.
constexpr std::array<Era, 5> kEras = {{
    {20190501, 2019, "R", "令", "令和"},
    {19890108, 1989, "H", "平", "平成"},
    {19261225, 1926, "S", "昭", "昭和"},
    {19120730, 1912, "T", "大", "大正"},
    {18680908, 1868, "M", "明", "明治"},
}};

const Era *EraOf(const DateParts &p)
{
    // Packs the date as yyyymmdd so that one comparison is enough: 20190430 is below 20190501 and
    // falls through to the era of 1989. Dates before the oldest entry give null.
    const int64_t key = p.year * 10000 + p.month * 100 + p.day;
    for (const auto &era : kEras) {
        if (key >= era.start)
            return &era;
    }
    return nullptr;
}

std::string Padded(int64_t v, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

constexpr std::array<const char *, 12> kMonths = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::array<const char *, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char *, 7> kJaDays = {"日", "月", "火", "水", "木", "金", "土"};

// Whether the date part at index i that reads "m" or "mm" means minutes: right after an hour or
// right before a second.
bool IsMinute(const std::vector<Token> &tokens, size_t i)
{
    // Looks back past literals to the nearest date or elapsed part. In "h:mm" that is h, so mm
    // means minutes. In "yyyy/m/d" it is y, so the search goes on forwards, finds d and settles on
    // the month.
    for (size_t j = i; j-- > 0;) {
        if (tokens[j].kind == Tok::Date) {
            if (tokens[j].text[0] == 'h')
                return true;
            break;
        }
        if (tokens[j].kind == Tok::Elapsed)
            return tokens[j].text == "h";
    }
    for (size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind == Tok::Date)
            return tokens[j].text[0] == 's';
        if (tokens[j].kind == Tok::Elapsed)
            return tokens[j].text == "s";
    }
    return false;
}

// The token's length chooses the form, and its neighbours decide between month and minute. The
// whole token list is passed in for that reason.
std::string DatePart(const std::vector<Token> &tokens, size_t i, const DateParts &p, bool twelveHour)
{
    const std::string &t = tokens[i].text;
    const size_t n = t.size();
    const Era *era = EraOf(p);
    switch (t[0]) {
    case 'y':
        return n <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
    case 'm':
        if (n <= 2 && IsMinute(tokens, i))
            return Padded(p.minute, int(n));
        if (n <= 2)
            return Padded(p.month, int(n));
        if (n == 3)
            return std::string(kMonths[size_t(p.month - 1)]).substr(0, 3);
        // Four letters give the full month name; five or more give its first letter.
        return n == 4 ? kMonths[size_t(p.month - 1)] : std::string(1, kMonths[size_t(p.month - 1)][0]);
    case 'd':
        if (n <= 2)
            return Padded(p.day, int(n));
        return n == 3 ? std::string(kDays[size_t(p.weekday)]).substr(0, 3) : kDays[size_t(p.weekday)];
    case 'a':
        // Three letters give the short weekday, such as 月; any other length gives the full 月曜日.
        return n == 3 ? kJaDays[size_t(p.weekday)] : std::string(kJaDays[size_t(p.weekday)]) + "曜日";
    case 'h': {
        int64_t h = p.hour;
        // Midnight and noon both read 12, and 13 reads 1.
        if (twelveHour)
            h = h % 12 == 0 ? 12 : h % 12;
        return Padded(h, int(n > 2 ? 2 : n));
    }
    case 's':
        return Padded(p.second, int(n > 2 ? 2 : n));
    case 'g':
        if (!era)
            return {};
        return n == 1 ? era->latin : (n == 2 ? era->shortName : era->name);
    case 'e':
        // Year within the era: 2024 in the era from 2019 is 2024 - 2019 + 1 = 6. Without an era
        // the calendar year is shown.
        return era ? Padded(p.year - era->firstYear + 1, int(n > 2 ? 2 : n)) : Padded(p.year, 4);
    default:
        return {};
    }
}

std::string FormatDate(const std::vector<Token> &tokens, double serial, bool date1904)
{
    const DateParts p = SplitSerial(serial, date1904);
    // Looked up across the whole section, because the AM/PM marker usually comes after the hour it
    // affects.
    const bool twelveHour = HasKind(tokens, Tok::AmPm);
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Tok::Date:
            out += DatePart(tokens, i, p, twelveHour);
            break;
        case Tok::AmPm: {
            const bool pm = p.hour >= 12;
            if (t.text.size() == 3)
                out += pm ? "P" : "A";
            else
                out += pm ? "PM" : "AM";
            break;
        }
        case Tok::Elapsed: {
            // A running total is not wrapped at a day: 1.5 under [h] gives 36. The small addition
            // keeps a product that lands just below a whole number from being floored one too low.
            const double total = p.elapsedDays * (t.text == "h" ? 24.0 : t.text == "m" ? 1440.0 : 86400.0);
            out += std::to_string(static_cast<long long>(std::floor(total + 1e-9)));
            break;
        }
        case Tok::Digit:
            out += t.text == "0" ? "0" : "";
            break;
        case Tok::Point:
            out += '.';
            break;
        case Tok::Literal:
            out += t.text;
            break;
        default:
            break;
        }
    }
    return out;
}

// ---- numbers ----

std::string GroupThousands(const std::string &digits)
{
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains, so 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatScientific(double v, const std::vector<Token> &tokens)
{
    size_t decimals = 0;
    bool afterPoint = false;
    std::string sign = "+";
    for (const auto &t : tokens) {
        // Only placeholders between the point and the exponent count as decimals: "0.00E+00" has
        // two, so 12345 becomes 1.23E+04.
        if (t.kind == Tok::Exponent) {
            sign = t.text;
            break;
        }
        if (t.kind == Tok::Point)
            afterPoint = true;
        else if (t.kind == Tok::Digit && afterPoint)
            ++decimals;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", int(decimals), v);
    std::string s = buf;
    const size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    int exp = std::atoi(s.c_str() + e + 1);
    std::string expText = Padded(exp < 0 ? -exp : exp, 2);
    // A negative exponent shows its sign in either case; a positive one shows + only for E+, not
    // for E-.
    std::string expSign = exp < 0 ? "-" : (sign == "+" ? "+" : "");
    return mantissa + "E" + expSign + expText;
}

std::string FormatNumber(double v, const std::vector<Token> &tokens)
{
    if (HasKind(tokens, Tok::Exponent))
        return FormatScientific(v, tokens);

    // Where the digit placeholders are and how the value is scaled.
    size_t firstDigit = tokens.size(), lastDigit = 0, point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Digit) {
            firstDigit = std::min(firstDigit, i);
            lastDigit = i;
        } else if (tokens[i].kind == Tok::Point && point == tokens.size()) {
            point = i;
        }
    }
    bool grouping = false;
    size_t decimalsMax = 0, decimalsMin = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Tok::Percent)
            v *= 100.0;
        if (t.kind == Tok::Comma) {
            // A comma between integer placeholders turns on grouping, as in "#,##0". A comma after
            // the digits, with no placeholder next to it, divides by 1000, so "0,," shows 5000000
            // as 5.
            if (i > firstDigit && i < lastDigit && i < point)
                grouping = true;
            else if (i > firstDigit && (i + 1 >= tokens.size() || tokens[i + 1].kind != Tok::Digit))
                v /= 1000.0;
        }
        if (t.kind == Tok::Digit && i > point) {
            // decimalsMax counts the places to round to, and decimalsMin ends at the last "0"
            // placeholder. "0.0#" gives 2 and 1, so 1.5 is printed as 1.50 and trimmed to 1.5.
            ++decimalsMax;
            if (t.text == "0")
                decimalsMin = decimalsMax;
        }
    }

    // The largest finite double has 309 integer digits; snprintf cuts off anything beyond the
    // buffer.
    char buf[400];
    // The sign is left out here because FormatCellNumber decides whether to put a minus in front.
    // The scaling above has to be done first so that rounding applies to the number shown.
    std::snprintf(buf, sizeof buf, "%.*f", int(decimalsMax), std::fabs(v));
    std::string number = buf;
    const size_t dot = number.find('.');
    std::string intDigits = number.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : number.substr(dot + 1);
    while (fraction.size() > decimalsMin && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // A lone zero is dropped so that the placeholders decide: 0.5 gives 0.50 under "0.00" but .50
    // under "#.00".
    if (intDigits == "0")
        intDigits.clear();

    // Integer part: fill the placeholders right to left; extra digits go to the leftmost one.
    const size_t intEnd = std::min(point, tokens.size());
    // One entry per token before the point, so literals between digits keep their place: 1234567
    // under "000-0000" becomes 123-4567.
    std::vector<std::string> pieces(intEnd);
    size_t remaining = intDigits.size();
    size_t leftmost = intEnd;
    for (size_t i = intEnd; i-- > 0;) {
        const Token &t = tokens[i];
        if (t.kind == Tok::Digit) {
            leftmost = i;
            if (remaining > 0)
                pieces[i] = intDigits[--remaining];
            else
                pieces[i] = t.text == "0" ? "0" : (t.text == "?" ? " " : "");
        } else if (t.kind == Tok::Literal && i > firstDigit && i < intEnd) {
            pieces[i] = t.text;
        }
    }
    // Under "00", 1234 fills the placeholders with 3 and 4, then the remaining 12 goes in front of
    // the 3.
    if (leftmost < intEnd && remaining > 0)
        pieces[leftmost] = intDigits.substr(0, remaining) + pieces[leftmost];
    // Grouping has to wait until the leftover digits are placed. The digits are then gathered into
    // the first placeholder with their commas and the other placeholders are emptied.
    if (grouping) {
        std::string digitsOnly;
        for (size_t i = firstDigit; i < intEnd; ++i) {
            if (tokens[i].kind == Tok::Digit)
                digitsOnly += pieces[i];
        }
        for (size_t i = firstDigit; i < intEnd; ++i) {
            if (tokens[i].kind == Tok::Digit)
                pieces[i].clear();
        }
        if (firstDigit < intEnd)
            pieces[firstDigit] = GroupThousands(digitsOnly);
    }

    std::string out;
    size_t decimalIndex = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (i < intEnd) {
            // Literals outside the digits come straight from their tokens; those between the
            // digits were stored in pieces.
            if (t.kind == Tok::Literal && (i < firstDigit || i > lastDigit))
                out += t.text;
            else if (t.kind == Tok::Percent)
                out += '%';
            else
                out += pieces[i];
            continue;
        }
        switch (t.kind) {
        case Tok::Point:
            out += i == point ? "." : "";
            break;
        case Tok::Digit:
            if (decimalIndex < fraction.size())
                out += fraction[decimalIndex];
            else if (t.text == "?")
                out += ' ';
            ++decimalIndex;
            break;
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Percent:
            out += '%';
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

// Gives up to 15 significant digits, which hides binary noise: 0.1 + 0.2 reads 0.3. The G
// conversion changes to exponent form from 1E+15 upwards and below 0.0001.
std::string FormatGeneralNumber(double value)
{
    if (!std::isfinite(value))
        return "#NUM!";
    // Also catches negative zero, which snprintf would print as "-0".
    if (value == 0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s = buf;
    const size_t e = s.find('E');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    return e == std::string::npos ? mantissa : mantissa + s.substr(e);
}

std::string FormatCellNumber(double value, std::string_view code, bool date1904)
{
    if (!std::isfinite(value))
        return "#NUM!";
    std::vector<std::string> sections = SplitSections(code.empty() ? "General" : code);
    std::vector<Condition> conds(sections.size());
    std::vector<std::vector<Token>> tokens(sections.size());
    for (size_t i = 0; i < sections.size(); ++i)
        tokens[i] = Tokenize(sections[i], conds[i]);

    // Choose the section: by condition when the sections carry one, otherwise by sign.
    size_t pick = 0;
    bool showMinus = value < 0;
    if (conds[0].present || (sections.size() > 1 && conds[1].present)) {
        // When no condition matches, the third section is used, or the last one if there are
        // fewer. Under "[>=100]0;0.0" the value 5 fails the test and gives 5.0.
        pick = sections.size() > 2 ? 2 : sections.size() - 1;
        for (size_t i = 0; i < sections.size() && i < 2; ++i) {
            if (conds[i].present && Matches(conds[i], value)) {
                pick = i;
                break;
            }
        }
        // A section with its own condition is expected to write its own sign: -5 under "[<0](0);0"
        // gives (5).
        showMinus = value < 0 && !conds[pick].present;
    } else if (value < 0 && sections.size() > 1) {
        // The second section stands for negatives and brings its own sign, so "0;(0)" shows -5 as
        // (5).
        pick = 1;
        showMinus = false;
    } else if (value == 0 && sections.size() > 2) {
        pick = 2;
    }
    const std::vector<Token> &t = tokens[pick];

    if (t.empty() || HasKind(t, Tok::General) || (HasKind(t, Tok::Text) && !HasKind(t, Tok::Digit))) {
        // Uses the absolute value when the section brings its own sign. The text replaces the
        // first General or @ token and the literals stay around it: General" kg" shows 5 as "5
        // kg".
        std::string text = FormatGeneralNumber(value < 0 && !showMinus ? -value : value);
        std::string out;
        bool placed = false;
        for (const auto &tok : t) {
            if (tok.kind == Tok::Literal)
                out += tok.text;
            else if ((tok.kind == Tok::General || tok.kind == Tok::Text) && !placed) {
                out += text;
                placed = true;
            }
        }
        return placed ? out : text;
    }
    // Tested before the number path because a date code may hold digit placeholders too, as
    // "mm:ss.0" does.
    if (HasKind(t, Tok::Date) || HasKind(t, Tok::Elapsed)) {
        // Negative serials are not turned into dates; they appear as plain numbers with their
        // minus.
        if (value < 0)
            return FormatGeneralNumber(value);
        return FormatDate(t, value, date1904);
    }
    std::string out = FormatNumber(value, t);
    // A value rounded away to zero loses its minus: -0.001 under "0.00" gives 0.00.
    const bool allZero = out.find_first_of("123456789") == std::string::npos;
    return showMinus && !allZero ? "-" + out : out;
}

// Maps a format id to a code that FormatCellNumber can parse. Ids without an entry, 0 among them,
// fall back to General.
std::string BuiltInNumberFormat(int id)
{
    switch (id) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 5:
    case 6:
        // The second section spells out an escaped minus because choosing it suppresses the
        // automatic one: -1234 gives ¥-1,234.
        return "\"¥\"#,##0;\"¥\"\\-#,##0";
    case 7:
    case 8:
        return "\"¥\"#,##0.00;\"¥\"\\-#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 14:
        return "yyyy/m/d";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 18:
        return "h:mm AM/PM";
    case 19:
        return "h:mm:ss AM/PM";
    case 20:
        return "h:mm";
    case 21:
        return "h:mm:ss";
    case 22:
        return "yyyy/m/d h:mm";
    case 27:
    case 36:
    case 50:
    case 57:
        // Serial 43586, which is 2019-05-01 in the 1900 system, comes out as R1.5.1: the era
        // letter, the year within the era, then month and day.
        return "[$-411]ge.m.d";
    case 28:
    case 29:
    case 51:
    case 54:
    case 58:
        return "[$-411]ggge\"年\"m\"月\"d\"日\"";
    case 30:
        return "m/d/yy";
    case 31:
        return "yyyy\"年\"m\"月\"d\"日\"";
    case 32:
        return "h\"時\"mm\"分\"";
    case 33:
        return "h\"時\"mm\"分\"ss\"秒\"";
    case 34:
    case 52:
    case 55:
        return "yyyy\"年\"m\"月\"";
    case 35:
    case 53:
    case 56:
        return "m\"月\"d\"日\"";
    case 37:
        return "#,##0 ;(#,##0)";
    case 38:
        return "#,##0 ;[Red](#,##0)";
    case 39:
        return "#,##0.00;(#,##0.00)";
    case 40:
        return "#,##0.00;[Red](#,##0.00)";
    case 45:
        return "mm:ss";
    case 46:
        // The hours run past 24 while minutes and seconds come from the time of day, so 1.5 gives
        // 36:00:00.
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 48:
        return "##0.0E+0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

} // namespace nubo
