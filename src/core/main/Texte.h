// The three-way language switch every user-visible text goes through.
#pragma once
#include <QString>

namespace zr {

// German, English or French by `Sprache`; any other value keeps `designed`
// (the text a form shows before a language is chosen).
QString tr3(const char* de, const char* en, const char* fr, const char* designed = "");

} // namespace zr
