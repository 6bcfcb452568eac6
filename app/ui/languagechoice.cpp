#include "languagechoice.h"

#include "messagebox.h"
#include "translation.h"

void ChooseLanguage() {
    const QString refusal = LanguageChoiceRefusal();
    // With dictionaries a language list would be offered here; none is part of the program.
    if (!refusal.isEmpty())
        AppMessageBox(refusal, mbIconError | mbOK);
}
