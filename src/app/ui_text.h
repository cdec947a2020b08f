#pragma once

#include <QString>

#include "text/format_text.h"
#include "text/string_table.h"
#include "text/text_entry.h"

namespace tq370 {

// The text of a string-table entry, or of a window's own list, in the current language, as
// a window shows it; looked up anew at every call.
inline QString uiText(int entry) {
    return QString::fromUtf8(text(entry));
}

inline QString uiText(const TextEntry& entry) {
    return QString::fromUtf8(entry.inCurrentLanguage());
}

// A text of the program's own lists with its printf placeholders filled in (formatText).
template <typename... Args>
QString uiText(const TextEntry& entry, Args... args) {
    return QString::fromStdString(formatText(entry.inCurrentLanguage(), args...));
}

}  // namespace tq370
