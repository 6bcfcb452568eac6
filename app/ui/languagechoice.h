#pragma once

// "Выбор языка...": the program ships without dictionaries, so the command reports why no
// language can be chosen and changes nothing.
void ChooseLanguage();
