/*
 * Keeps typed settings in a sorted map in memory and mirrors them to one text file, with a single
 * mutex guarding both. The first read, set, delete or flush loads the file through loadLocked(),
 * which parses it, moves a corrupt one aside or decides that the path must be left alone. Getters
 * copy a value out with lookup() and convert it to the asked-for type; setters go through set(),
 * which marks the store dirty when something really changed. flush() and the destructor turn a
 * dirty map back into text with serialize() and write it. Methods whose names end in Locked expect
 * the caller to hold mutex_.
 */
#include "engine/platform/UserDefault.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace engine {
namespace {

using Value = UserDefault::Value;

constexpr std::string_view kHeader = "# bridal settings 1";
// Indexed by Value::index(), so the order must match the variant: int 0, bool 1, float 2, double
// 3, string 4. The words also go into the file, so changing one makes entries of that type in
// saved files unreadable.
constexpr std::array<const char*, 5> kTypeNames = {"int", "bool", "float", "double", "string"};

const char* typeName(const Value& v) { return kTypeNames[v.index()]; }

// ---- text form -------------------------------------------------------------

void appendEscaped(std::string& out, std::string_view text, bool isKey)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the c < 0x20 test below; as unsigned they are 0x80 or more and are copied
        // unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // parse() ends a key at its first unescaped '=', so a key must hide its own. A value
            // runs to the end of the line and can hold '=' as it is.
            if (isKey && c == '=') {
                out += "\\=";
            } else if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                // High digit first: byte 0x1f becomes \x1f, from kHex[1] and kHex[15].
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
}

// Takes upper case as well, although appendEscaped() writes lower case, so a hand-edited file
// still reads. The -1 lets unescape() refuse the entry.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The inverse of appendEscaped() for both keys and values. On false, `out` holds the part decoded
// so far and must not be used.
bool unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone backslash at the end has nothing to escape. The increment also moves i on to the
        // character that names the escape.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '=':
            out += '=';
            break;
        case 'x': {
            // Here i stands on the 'x' and both digits must lie inside the text: for \x1f, i is 1,
            // the size is 4 and i + 2 = 3 is the last valid index.
            if (i + 2 >= text.size()) return false;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

template <typename T> std::string numberText(T value)
{
    std::array<char, 64> buffer{};
    // Without a precision argument, to_chars gives the shortest text that reads back as the same
    // value and ignores the locale, so 0.1f is written as 0.1. That text is far shorter than the
    // 64 bytes here.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

template <typename T> bool parseNumber(std::string_view text, T& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "5px" fails, and so does a value outside the type's
    // range, such as 2147483648 for an int.
    return result.ec == std::errc() && result.ptr == end;
}

// Gives strings back raw, because getStringForKey() uses this too; serialize() does the escaping
// for the file itself.
std::string valueText(const Value& v)
{
    switch (v.index()) {
    case 0:
        return numberText(std::get<int>(v));
    case 1:
        return std::get<bool>(v) ? "true" : "false";
    case 2:
        return numberText(std::get<float>(v));
    case 3:
        return numberText(std::get<double>(v));
    default:
        return std::get<std::string>(v);
    }
}

// Assigns `out` only on success. An empty text is a valid string but not a valid number or bool.
bool parseValue(std::string_view type, std::string_view text, Value& out)
{
    if (type == "int") {
        int v = 0;
        if (!parseNumber(text, v)) return false;
        out = v;
    } else if (type == "bool") {
        if (text != "true" && text != "false") return false;
        out = text == "true";
    } else if (type == "float") {
        float v = 0;
        if (!parseNumber(text, v)) return false;
        out = v;
    } else if (type == "double") {
        double v = 0;
        if (!parseNumber(text, v)) return false;
        out = v;
    } else if (type == "string") {
        std::string v;
        if (!unescape(text, v)) return false;
        out = std::move(v);
    } else {
        return false;
    }
    return true;
}

// The key "a=b" with the int 5 becomes the line a\=b=int:5. Each line, the last included, ends in
// a line break, which parse() relies on to notice a truncated file.
std::string serialize(const std::map<std::string, Value>& values)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        appendEscaped(out, key, true);
        out += '=';
        out += typeName(value);
        out += ':';
        // Index 4 is the string alternative, the one type whose text can contain bytes that would
        // break the line format.
        if (value.index() == 4)
            appendEscaped(out, std::get<std::string>(value), false);
        else
            out += valueText(value);
        out += '\n';
    }
    return out;
}

// Reads every well-formed entry into `values`. Returns "" when the whole file is
// sound, otherwise what is wrong with it. Entries around a bad line are kept; a
// file without the header is not read at all. A file an editor saved with a UTF-8
// byte-order mark or with CR LF line ends reads as the same file: a raw CR never ends
// a line this store writes (it escapes one inside a value as \r).
std::string parse(std::string_view text, std::map<std::string, Value>& values)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::string problem;
    // Keeps the first problem and ignores later ones, so the log names the line where the trouble
    // starts.
    auto note = [&problem](std::size_t line, const char* what) {
        if (problem.empty()) problem = "line " + std::to_string(line) + ": " + what;
    };
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    std::string key;
    while (pos < text.size()) {
        const std::size_t eol = text.find('\n', pos);
        ++lineNo;
        if (eol == std::string_view::npos) {
            // A line without its line break is dropped even if it looks complete: "volume=int:10"
            // may be what is left of "volume=int:100".
            note(lineNo, "the last line is cut short");
            break;
        }
        std::string_view line = text.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = eol + 1;
        if (lineNo == 1) {
            if (line == kHeader) continue;
            // Stops with `values` still empty, so no line of a foreign file can be taken for a
            // setting.
            note(lineNo, "not a settings file");
            break;
        }
        if (line.empty()) continue;
        std::size_t eq = std::string_view::npos;
        // Finds the '=' that ends the key by stepping over the character after each backslash. In
        // a\=b=int:5 the one at index 2 is skipped and eq becomes 4.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        // Searching from behind the '=' lets keys contain colons, and taking the first one found
        // lets values contain them. Without an '=', colon is npos too, and the test below stops
        // before any substr() uses it.
        const std::size_t colon = eq == std::string_view::npos ? eq : line.find(':', eq + 1);
        Value value;
        if (colon == std::string_view::npos || !unescape(line.substr(0, eq), key) ||
            !parseValue(line.substr(eq + 1, colon - eq - 1), line.substr(colon + 1), value)) {
            note(lineNo, "unreadable entry");
            continue;
        }
        // A key that appears twice takes its last value, and this does not count as a problem.
        values[key] = std::move(value);
    }
    // No line was seen at all, so a file of zero bytes counts as corrupt, not as an empty store.
    if (lineNo == 0) note(1, "empty file");
    return problem;
}

// ---- conversions between stored and asked-for types ------------------------

std::optional<double> asNumber(const Value& v)
{
    // The cases follow the order of the variant's alternatives. A string counts as a number if all
    // of it parses: "12.5" does, "12 " does not.
    switch (v.index()) {
    case 0:
        return std::get<int>(v);
    case 1:
        return std::get<bool>(v) ? 1.0 : 0.0;
    case 2:
        return static_cast<double>(std::get<float>(v));
    case 3:
        return std::get<double>(v);
    default: {
        double d = 0;
        if (parseNumber(std::string_view(std::get<std::string>(v)), d)) return d;
        return std::nullopt;
    }
    }
}

int toInt(double d)
{
    // Converting NaN or an out-of-range double to int is undefined behaviour, so those cases are
    // settled first: NaN gives 0, and 3e9 gives INT_MAX. The rest is cut toward zero, so 2.9
    // becomes 2 and -2.9 becomes -2.
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Moves a corrupt settings file out of the way under a name of its own: "<file>.corrupt", or
// "<file>.corrupt.2", ".3", ... when earlier copies hold those names, so a second corruption never
// destroys the first copy. The link fails rather than replace a name that is taken. Returns the
// name used, or "" when the file could not be moved (every name taken, or no hard links here):
// the file then stays where it is.
std::string setAside(const std::string& path)
{
    for (int n = 1; n <= UserDefault::kMaxSetAsideCopies; ++n) {
        const std::string aside = path + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
        // The new name is made before the old one is removed, so the content has at least one name
        // throughout. With ".corrupt" and ".corrupt.2" taken, the third round produces
        // ".corrupt.3".
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // Only a taken name is worth another number; other errors would most likely repeat for
        // each candidate.
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    static UserDefault instance;
    return &instance;
}

UserDefault::~UserDefault()
{
    // Process exit: the log and trace sinks may already be gone, so write quietly.
    std::lock_guard lock(mutex_);
    // Without a load there is no path and nothing to save. The path comes from the load, so
    // FileUtils is not asked again during exit.
    if (loaded_ && dirty_ && fileWritable_) {
        const std::string text = serialize(values_);
        writeFileAtomically(path_, text.data(), text.size());
    }
}

void UserDefault::loadLocked()
{
    if (loaded_) return;
    // Set before the file is touched, so a failed load is not tried again, or logged again, on
    // each access. reload() is what permits another attempt.
    loaded_ = true;
    dirty_ = false;
    fileWritable_ = true;
    values_.clear();
    path_ = FileUtils::getInstance()->getWritablePath() + kFileName;

    // What cannot be read as a settings file is kept as it is: the store then runs on the
    // defaults and never writes there.
    const auto leaveInPlace = [this](const char* what) {
        logf(LogLevel::Error, "settings",
             "\"%s\" %s; left as it is: the settings start from their defaults "
             "and are not saved this run",
             path_.c_str(), what);
        // Also drops entries that parse() managed to read, so the whole run works from defaults
        // and not from a partial mix.
        values_.clear();
        fileWritable_ = false;
    };
    std::vector<std::uint8_t> bytes;
    std::string problem;
    switch (readRegularFile(path_, kMaxFileBytes, bytes)) {
    // The usual first start: the store is empty, clean and writable, and the first flush() after a
    // change creates the file.
    case FileReadStatus::Missing:
        return;
    case FileReadStatus::NotRegular:
        leaveInPlace("is not a regular file (a link, folder, FIFO or device)");
        return;
    case FileReadStatus::Failed:
        leaveInPlace(("cannot be read (" + std::string(std::strerror(errno)) + ")").c_str());
        return;
    case FileReadStatus::TooLarge:
        // Shifting by 20 bits turns bytes into MiB. Nothing was parsed, so if the file can be set
        // aside, the store goes on with no entries.
        problem = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not read";
        break;
    case FileReadStatus::Ok:
        problem = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), values_);
        break;
    }
    if (problem.empty()) return;
    const std::string aside = setAside(path_);
    if (aside.empty()) {
        leaveInPlace(("is corrupt (" + problem + ") and no copy of it can be set aside").c_str());
        return;
    }
    logf(LogLevel::Error, "settings",
         "\"%s\" is corrupt (%s); set aside as \"%s\", kept %zu readable entries", path_.c_str(),
         problem.c_str(), aside.c_str(), values_.size());
    dirty_ = true;  // the next flush writes a sound file in its place
}

// Returns a copy, so callers convert the value after the lock is released, and another thread's
// set or delete cannot pull it away from them.
std::optional<UserDefault::Value> UserDefault::lookup(const std::string& key)
{
    std::lock_guard lock(mutex_);
    loadLocked();
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    const auto value = lookup(key);
    if (!value) return defaultValue;
    // The two words come first because asNumber() cannot read them. After that "0" is false, "2"
    // is true, and "yes" gives the default.
    if (const auto* s = std::get_if<std::string>(&*value)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    const auto number = asNumber(*value);
    return number ? *number != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    const auto value = lookup(key);
    const auto number = value ? asNumber(*value) : std::nullopt;
    // A stored bool reads as 1 or 0, and a stored 3.7 as 3.
    return number ? toInt(*number) : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    const auto value = lookup(key);
    // A stored float is returned directly, without the detour through double that the other types
    // take.
    if (value && value->index() == 2) return std::get<float>(*value);
    const auto number = value ? asNumber(*value) : std::nullopt;
    return number ? static_cast<float>(*number) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue)
{
    const auto value = lookup(key);
    const auto number = value ? asNumber(*value) : std::nullopt;
    return number ? *number : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const auto value = lookup(key);
    return value ? valueText(*value) : defaultValue;
}

void UserDefault::set(const std::string& key, Value value)
{
    // Both are taken before `value` is moved into the map below. The type name points at a static
    // string, so it stays valid after the move.
    const TraceValue traced = std::visit([](const auto& v) { return TraceValue(v); }, value);
    const char* type = typeName(value);
    {
        std::lock_guard lock(mutex_);
        loadLocked();
        // The variant comparison looks at the type as well as the value: replacing int 1 with
        // float 1.0 is a change, while setting int 1 again leaves the store clean and saves a
        // write.
        const auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(key, std::move(value));
            dirty_ = true;
        } else if (it->second != value) {
            it->second = std::move(value);
            dirty_ = true;
        }
    }
    Trace::emit("settings", {{"op", "set"}, {"key", key}, {"type", type}, {"value", traced}});
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, value); }
void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, value); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, value); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

bool UserDefault::hasKey(const std::string& key)
{
    std::lock_guard lock(mutex_);
    loadLocked();
    return values_.count(key) != 0;
}

std::vector<std::string> UserDefault::getKeys()
{
    std::lock_guard lock(mutex_);
    loadLocked();
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_)
        keys.push_back(entry.first);
    return keys;
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    {
        std::lock_guard lock(mutex_);
        loadLocked();
        // Deleting an absent key changes nothing and leaves dirty_ alone, though the trace event
        // below is still sent.
        if (values_.erase(key) != 0) dirty_ = true;
    }
    Trace::emit("settings", {{"op", "delete"}, {"key", key}});
}

bool UserDefault::writeLocked()
{
    if (!fileWritable_) return false;  // the load said why, once
    const std::string text = serialize(values_);
    if (!writeFileAtomically(path_, text.data(), text.size())) {
        logf(LogLevel::Error, "settings", "cannot write \"%s\"; the changes stay in memory", path_.c_str());
        return false;
    }
    // Cleared after a successful write only, so a failed one is tried again by the next flush() or
    // by the destructor.
    dirty_ = false;
    return true;
}

bool UserDefault::flush()
{
    bool ok = true;
    {
        std::lock_guard lock(mutex_);
        loadLocked();
        // With no changes pending, the answer is true and the disk is not touched, even when the
        // file may not be written.
        if (dirty_) ok = writeLocked();
    }
    Trace::emit("settings", {{"op", "flush"}, {"ok", ok}});
    return ok;
}

// Only resets the state; the next access does the reading and works out the path anew.
void UserDefault::reload()
{
    std::lock_guard lock(mutex_);
    loaded_ = false;
    dirty_ = false;
    fileWritable_ = true;
    values_.clear();
}

std::string UserDefault::getFilePath()
{
    std::lock_guard lock(mutex_);
    // path_ is filled in by the load, so asking for it first reads the file, and may set a corrupt
    // one aside.
    loadLocked();
    return path_;
}

}  // namespace engine
