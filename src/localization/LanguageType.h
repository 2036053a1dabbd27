#pragma once
// The languages of the localization table. The value is also the language's column in the table
// (column 0 holds the id, so language n is field n + 1 of a line). Auto follows the device language.
#include <cstdint>

enum class LanguageType : int32_t { Auto = -1, Chinese = 0, English = 1, Thai = 2 };
