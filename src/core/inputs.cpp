#include "core/inputs.h"

#include <cstddef>
#include <cstdlib>

#include "core/arith.h"

using corvalo::wrap16;

namespace {

// The texts are read through a buffer of the state's text width, so an
// entry longer than that would be cut as it always was.
struct Text {
    char buf[20];
};

// Bounded copy that always terminates `dst` (of `size` bytes).
void copy_text(char* dst, std::size_t size, const char* src) {
    std::size_t i = 0;
    for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

Text text_at(const ListItem* list, int16_t position) {
    Text t;
    copy_text(t.buf, sizeof t.buf, selected_text(list, position));
    return t;
}

int16_t decimal(const ListItem* list, int16_t position) {
    return wrap16(static_cast<int32_t>(std::strtol(text_at(list, position).buf, nullptr, 10)));
}

}  // namespace

const char* selected_text(const ListItem* list, int16_t position) {
    if (position < 1 || position > list_length(list)) position = 1;
    return list[position - 1].str;
}

void decode_inputs(FlightState& s) {
    copy_text(s.aircrft, sizeof s.aircrft, text_at(aircraftname, s.num1).buf);
    s.rpm_value = decimal(rpm, s.num2);
    s.m_pressr = decimal(mp, s.num3);
    s.crz_alt = decimal(cruise_alt, s.num4);
    s.dtemps = decimal(tmps, s.num5);
    s.ctemps = decimal(tmps, s.num6);
    s.altimeter = static_cast<float>(std::strtod(text_at(altim, s.num9).buf, nullptr));
}
