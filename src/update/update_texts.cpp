/*
 * Maps each update text to a string from the program's text tables in the given language.
 * updateProgressLabel fills the progress format with a percentage.
 */
#include "update/update_texts.h"

#include "text/format_text.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {

std::string_view updateText(UpdateText which, Language language) {
    switch (which) {
        case UpdateText::QuestionCaption:
            return text(TXT_TIP, language);
        case UpdateText::QuestionText:
            return TEXT_UPDATE_QUESTION.in(language);
        case UpdateText::NewerByPackage:
            // The same text is returned for every language.
            return TEXT_UPDATE_BY_PACKAGE.text;
        // Breaks out to the return after the switch, which also serves any value no case names.
        case UpdateText::ProgressFormat:
            break;
    }
    return text(TXT_DOWNLOAD_PROGRESS, language);
}

std::string updateProgressLabel(double percent, Language language) {
    return formatText(updateText(UpdateText::ProgressFormat, language), percent);
}

}  // namespace tq370
