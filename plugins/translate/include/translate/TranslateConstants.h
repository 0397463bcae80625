#pragma once

#include <QString>

// Names of the translation extension.
namespace GoogleTranslate {
constexpr const char IN_LANGUAGE[] = "LANGUAGE_IN"; // settings key of the source language
constexpr const char OUT_LANGUAGE[] = "LANGUAGE_OUT"; // settings key of the target language
constexpr const char EXTENSION_NAME[] = "Google Translate";
constexpr const char EXTENSION_ID[] = "GoogleTranslate";
// Settings key of the translator page's address, and its default.
constexpr const char TRANSLATOR_PAGE[] = "TRANSLATOR_PAGE";
constexpr const char DEFAULT_TRANSLATOR_PAGE[] = "https://translate.google.com/";
// Source language meaning "let the translator find out".
constexpr const char AUTO_DETECTION[] = "auto";
constexpr const char DEFAULT_OUT_LANGUAGE[] = "en_US";
// The longest text the translator's address may carry.
constexpr int MAX_TEXT_LENGTH = 300;
} // namespace GoogleTranslate

constexpr const char loggerID[] = "AppGoogleTranslate";
