#pragma once

// The engine's one diagnostics entry point and the console primitive.
// Everything here works before main, after exit and from any thread, and
// never throws: a problem is reported and the caller carries on.

#include <cstdarg>
#include <cstdio>
#include <string>

// What script log callbacks receive.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Mode bits used by engine code.
enum LogMode : unsigned
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
};

// (level, format, arguments) -> 1 to let the text reach the console stream too.
typedef int (*ConsoleRedirect)(int level, const char* format, va_list args);
// The scripts' log callback: (message, stack trace, type).
typedef void (*ManagedLogCallback)(const char* message, const char* stackTrace, LogType type);
// May rewrite file and line and supply the two stack traces.
typedef void (*LogPreprocessCallback)(const char* message, std::string& stackTraceForCallbacks,
                                      std::string& stackTraceForConsole, int errorNum, std::string& file,
                                      int& line, unsigned mode, int contextInstanceID);
typedef void (*LogEntryHook)(const char* messageWithStackTrace, int errorNum, const char* file, int line,
                             unsigned mode, int contextInstanceID, int identifier);
typedef void (*LogListener)(LogType type, const char* format, va_list args);
typedef int (*OptionalHook)(int value);
// Drops the stored messages logged with the identifier.
typedef void (*LogRemovalCallback)(int identifier);

// The file may be empty or null. The context ID and the identifier only reach
// the log-entry hook.
void LogMessage(const char* message, int errorNum, const char* file, int line, unsigned mode,
                int contextInstanceID = 0, int identifier = 0);
// Any string type (standard, engine or temporary string) logs without a copy.
template <class Alloc>
inline void LogMessage(const std::basic_string<char, std::char_traits<char>, Alloc>& message, int errorNum,
                       const char* file, int line, unsigned mode, int contextInstanceID = 0, int identifier = 0)
{
    LogMessage(message.c_str(), errorNum, file, line, mode, contextInstanceID, identifier);
}
// A null stack trace is "not given"; an empty one is given (and puts a line
// break after the message on the console).
void LogMessageCore(const char* message, const char* stackTraceForCallbacks, const char* stackTraceForConsole,
                    int errorNum, const char* file, int line, unsigned mode, int contextInstanceID,
                    int identifier);
// Formats into a local buffer (no heap use for ordinary lengths) and logs it.
void LogMessageFormat(const char* file, int line, unsigned mode, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Console output that is not a diagnostic (level 5).
void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VPrintToConsole(int level, const char* format, va_list args);
// Prints a long text one line at a time, cutting lines after maxLineLength
// characters (-1 = 1,023).
void PrintLongText(const char* text, int maxLineLength = -1);

void SetConsoleRedirect(ConsoleRedirect redirect);
// The stream the console prints to; null means standard output.
void SetConsoleStream(FILE* stream);
// May be called from any thread. Without callableFromAnyThread the callback
// only hears messages logged on the main thread.
void SetManagedLogCallback(ManagedLogCallback callback, bool callableFromAnyThread = false);
void SetLogPreprocessCallback(LogPreprocessCallback callback);
void SetLogEntryHook(LogEntryHook hook);
// Whoever keeps logged messages (a console window) installs the callback;
// without one nothing is kept, and removing does nothing.
void SetLogRemovalCallback(LogRemovalCallback callback);
void RemoveLogMessagesForIdentifier(int identifier);
void AddLogListener(LogListener listener);
void RemoveLogListener(LogListener listener);
void CleanupLogListeners();
void SetOptionalHook(OptionalHook hook);
int CallOptionalHook(int value);

#define ErrorString(text) LogMessage((text), 0, __FILE__, __LINE__, kLogModeError, 0, 0)
#define WarningString(text) LogMessage((text), 0, __FILE__, __LINE__, kLogModeWarning, 0, 0)
#define LogString(text) LogMessage((text), 0, __FILE__, __LINE__, kLogModeLog, 0, 0)
#define AssertString(text) LogMessage((text), 0, __FILE__, __LINE__, kLogModeAssert, 0, 0)
#define ErrorStringWithContext(text, instanceID) \
    LogMessage((text), 0, __FILE__, __LINE__, kLogModeError, (instanceID), 0)
#define ErrorStringMsg(...) LogMessageFormat(__FILE__, __LINE__, kLogModeError, __VA_ARGS__)
#define WarningStringMsg(...) LogMessageFormat(__FILE__, __LINE__, kLogModeWarning, __VA_ARGS__)
#define LogStringMsg(...) LogMessageFormat(__FILE__, __LINE__, kLogModeLog, __VA_ARGS__)
