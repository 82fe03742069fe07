/*
 * Turns script text into events ordered by frame and hands them out as frames come due. LoadFile
 * reads a file and passes its text to LoadText, which splits each line into words, lets ParseLine
 * check them against the kKinds table, and logs and skips the lines that fail. The good events are
 * merged with those still waiting in m_Events, and TakeEventsUpTo moves m_Next past the ones it
 * returns. A script can therefore be loaded while another is partly played.
 */
#include "Platform/Shell/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

namespace
{
// The shape of what follows the kind's word; it selects both the word count ArgumentCount demands
// and the parsing branch in ParseLine.
enum Arguments
{
    kNone,
    kFinger,
    kFingerPosition,
    kPosition,
    kAmount,
    kVector,
    kRestOfLine,
    kKeyName,
    kKeyCode,
};

struct KindName
{
    const char* name;
    ScriptedEvent::Kind kind;
    Arguments arguments;
};

int ArgumentCount(Arguments arguments)
{
    switch (arguments)
    {
    case kNone:
        return 0;
    case kFinger:
    case kAmount:
    case kKeyName:
    case kKeyCode:
        return 1;
    case kPosition:
        return 2;
    case kFingerPosition:
    case kVector:
        return 3;
    // Typed text may hold any number of words, so -1 turns the count check off.
    case kRestOfLine:
        return -1;
    }
    return 0;
}

const char* const kKeyNames[] = {"return", "shiftreturn", "escape", "backspace"};

// ParseLine finds a kind by its word here, so a kind without a row is reported as unknown.
const KindName kKinds[] = {
    {"down", ScriptedEvent::kTouchDown, kFingerPosition},
    {"move", ScriptedEvent::kTouchMove, kFingerPosition},
    {"up", ScriptedEvent::kTouchUp, kFingerPosition},
    {"cancel", ScriptedEvent::kTouchCancel, kFinger},
    {"mousemove", ScriptedEvent::kMouseMove, kPosition},
    {"wheel", ScriptedEvent::kWheel, kAmount},
    {"resign", ScriptedEvent::kResign, kNone},
    {"activate", ScriptedEvent::kActivate, kNone},
    {"background", ScriptedEvent::kBackground, kNone},
    {"foreground", ScriptedEvent::kForeground, kNone},
    {"memorywarning", ScriptedEvent::kMemoryWarning, kNone},
    {"quit", ScriptedEvent::kQuit, kNone},
    {"accel", ScriptedEvent::kAcceleration, kVector},
    {"text", ScriptedEvent::kText, kRestOfLine},
    {"key", ScriptedEvent::kKey, kKeyName},
    {"keydown", ScriptedEvent::kKeyDown, kKeyCode},
    {"keyup", ScriptedEvent::kKeyUp, kKeyCode},
};

bool ParseWhole(const std::string& text, uint64_t max, uint64_t& value)
{
    // Digits only, so signs are refused, which strtoull would accept. Eighteen digits stay below
    // 10^18 and cannot overflow 64 bits; leading zeros count towards that length.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return value <= max;
}

bool ParseCoordinate(const std::string& text, float& value)
{
    // strtod sets errno on a range error but never clears it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // The end check refuses trailing characters: "12px" stops at "p" and fails, while "1e3" is
    // read whole as 1000. Infinities and NaN, which strtod also accepts, are refused, as is a
    // magnitude above a million.
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(parsed) ||
        std::fabs(parsed) > 1e6)
        return false;
    value = float(parsed);
    return true;
}

// The reason the line is no event, or empty when it is one. rest is the
// line after the kind's word and one separating space.
std::string ParseLine(const std::vector<std::string>& words, const std::string& rest, ScriptedEvent& event)
{
    if (!ParseWhole(words[0], 1000000000ull, event.frame))
        return "the frame \"" + words[0] + "\" is not a whole number";
    if (words.size() < 2)
        return "an event kind is missing";
    const KindName* kind = nullptr;
    for (const KindName& candidate : kKinds)
    {
        if (words[1] == candidate.name)
            kind = &candidate;
    }
    if (kind == nullptr)
        return "unknown event kind \"" + words[1] + "\"";
    event.kind = kind->kind;
    const int count = ArgumentCount(kind->arguments);
    // The frame and the kind are not arguments: "5 down 0 10 20" has five words, so three
    // arguments, as kFingerPosition wants. The cases below index words[2] to words[4] without a
    // size check and rely on this one.
    if (count >= 0 && int(words.size()) - 2 != count)
        return "\"" + words[1] + "\" takes " + std::to_string(count) + " argument(s)";
    switch (kind->arguments)
    {
    case kNone:
        break;
    case kFinger:
    case kFingerPosition:
    {
        uint64_t finger = 0;
        if (!ParseWhole(words[2], 1000, finger))
            return "the finger \"" + words[2] + "\" is not a number from 0 to 1000";
        event.finger = int(finger);
        if (kind->arguments == kFingerPosition &&
            (!ParseCoordinate(words[3], event.x) || !ParseCoordinate(words[4], event.y)))
            return "the position is not two numbers";
        break;
    }
    case kPosition:
        if (!ParseCoordinate(words[2], event.x) || !ParseCoordinate(words[3], event.y))
            return "the position is not two numbers";
        break;
    case kAmount:
        if (!ParseCoordinate(words[2], event.x))
            return "the amount is not a number";
        break;
    case kVector:
        if (!ParseCoordinate(words[2], event.x) || !ParseCoordinate(words[3], event.y) ||
            !ParseCoordinate(words[4], event.z))
            return "the vector is not three numbers";
        break;
    case kKeyCode:
    {
        uint64_t code = 0;
        // Zero passes ParseWhole, which has no lower bound, so it is refused here.
        if (!ParseWhole(words[2], ScriptedEvent::kLastKeyCode, code) || code == 0)
            return "the key code \"" + words[2] + "\" is not a number from 1 to " +
                   std::to_string(ScriptedEvent::kLastKeyCode);
        event.keyCode = int(code);
        break;
    }
    case kRestOfLine:
        if (rest.empty())
            return "\"" + words[1] + "\" needs the text to type";
        // Taken from rest, not from the words, so that runs of spaces inside the text survive.
        event.text = rest;
        break;
    case kKeyName:
    {
        bool known = false;
        for (const char* name : kKeyNames)
            known = known || words[2] == name;
        if (!known)
            return "unknown key \"" + words[2] + "\"";
        event.text = words[2];
        break;
    }
    }
    return std::string();
}

} // namespace

namespace
{
// The file's own bytes quoted in a message: anything outside printable
// ASCII is written as \xNN, so a binary file cannot put control codes into
// the log.
std::string Printable(const std::string& text)
{
    std::string out;
    // Unsigned, so bytes from 0x80 up compare as above 0x7e, not as negative numbers; byte 0x1B
    // comes out as \x1B.
    for (unsigned char c : text)
    {
        if (c < 0x20 || c > 0x7e)
            out += FormatString("\\x%02X", c);
        else
            out += char(c);
    }
    return out;
}
} // namespace

bool ScriptedInput::LoadFile(const std::string& path)
{
    // A folder opens as a stream on this system but reads nothing.
    struct stat status;
    // A path that does not exist fails stat and goes on to the stream, which reports it as
    // unreadable.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        ErrorStringMsg("Scripted input \"%s\" is not a file", path.c_str());
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    if (file)
        text << file.rdbuf();
    if (!file || file.bad())
    {
        ErrorStringMsg("Scripted input \"%s\" cannot be read", path.c_str());
        return false;
    }
    LoadText(text.str(), path);
    return true;
}

void ScriptedInput::LoadText(const std::string& text, const std::string& sourceName)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    std::vector<ScriptedEvent> events;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        // Cut before the line is split, so typed text cannot contain a '#' either.
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.resize(comment);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        // The rest of the line after the frame, the kind and one space.
        std::string rest;
        if (words.size() >= 2)
        {
            // The search starts behind the frame's word, so a match inside that word is not taken
            // for the kind.
            const size_t kindAt = line.find(words[1], line.find(words[0]) + words[0].size());
            // In "12 text  hi" the kind is at 3, so after is 3 + 4 + 1 = 8 and rest is " hi",
            // keeping the second space. In "3 text" after is 7, past the length of 6, where substr
            // would throw; rest stays empty and ParseLine refuses the line.
            const size_t after = kindAt + words[1].size() + 1;
            if (after <= line.size())
                rest = line.substr(after);
        }
        // Made anew for each line, because ParseLine sets only the fields its kind uses and may
        // stop halfway on an error.
        ScriptedEvent event;
        event.line = lineNumber;
        const std::string problem = ParseLine(words, rest, event);
        if (!problem.empty())
        {
            ErrorStringMsg("%s line %d skipped: %s", sourceName.c_str(), lineNumber, Printable(problem).c_str());
            continue;
        }
        events.push_back(event);
    }
    // Lines may be in any frame order; the stable sort keeps those of one frame in line order, and
    // the merge below needs both its inputs sorted.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    // Events not yet taken stay; the new ones join them in frame order.
    std::vector<ScriptedEvent> remaining(m_Events.begin() + m_Next, m_Events.end());
    std::vector<ScriptedEvent> merged;
    // On equal frames std::merge takes from the first range first, so events already waiting come
    // before newly loaded ones.
    std::merge(remaining.begin(), remaining.end(), events.begin(), events.end(), std::back_inserter(merged),
               [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    m_Events.swap(merged);
    // The merged list holds no taken events, so reading restarts at its front.
    m_Next = 0;
}

std::vector<ScriptedEvent> ScriptedInput::TakeEventsUpTo(uint64_t frame)
{
    std::vector<ScriptedEvent> due;
    // Compares with <=, so events of skipped frames, or loaded after their frame has passed, come
    // out at the next call. With events at 2, 5 and 9, a call for 5 returns the first two and
    // leaves m_Next at 2.
    while (m_Next < m_Events.size() && m_Events[m_Next].frame <= frame)
        due.push_back(m_Events[m_Next++]);
    return due;
}
