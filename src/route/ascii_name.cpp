#include "route/ascii_name.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace route {

namespace {

// Made once: building the transform reads ICU's rules. Null when ICU cannot
// give it, and then every character outside ASCII is a '?'.
const icu::Transliterator* latin_ascii() {
    static const std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return t.get();
}

}  // namespace

std::string ascii_name(std::string_view utf8) {
    bool ascii = true;
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    // Bytes that are not UTF-8 become U+FFFD here, one '?' below.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (const icu::Transliterator* t = latin_ascii()) t->transliterate(text);
    std::string out;
    out.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

}  // namespace route
