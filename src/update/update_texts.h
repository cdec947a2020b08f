#pragma once

#include <string>
#include <string_view>

#include "text/language.h"

namespace tq370 {

// The texts the update shows: its question and the progress window's format. NewerByPackage
// is a printf format taking this copy's major and minor version (unsigned).
enum class UpdateText { QuestionCaption, QuestionText, ProgressFormat, NewerByPackage };

// The text in language. ProgressFormat is a printf format taking the percentage as a
// double, for a window that formats the percentage itself.
std::string_view updateText(UpdateText text, Language language);

// The download's progress text at percent (0..100) in language, e.g. "Onling_Update:   42 %".
std::string updateProgressLabel(double percent, Language language);

}  // namespace tq370
