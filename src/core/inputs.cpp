#include "core/inputs.h"

#include <cstddef>
#include <cstdlib>

#include "core/arith.h"
#include "core/flight_state.h"
#include "core/lists.h"

using corvalo::wrap16;

namespace {

// Copies the chosen text into the work buffer, as every decoding step does.
// Bounded copy that always terminates `dst` (of `size` bytes).
void copy_text(char* dst, std::size_t size, const char* src) {
    std::size_t i = 0;
    for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

// Copies the chosen text into the work buffer, as every decoding step does.
const char* into_buf1(const ListItem* list, int16_t position) {
    copy_text(fs.buf1, sizeof fs.buf1, selected_text(list, position));
    return fs.buf1;
}

int16_t decimal(const ListItem* list, int16_t position) {
    return wrap16(static_cast<int32_t>(std::strtol(into_buf1(list, position), nullptr, 10)));
}

}  // namespace

const char* selected_text(const ListItem* list, int16_t position) {
    if (position < 1 || position > list_length(list)) position = 1;
    return list[position - 1].str;
}

void decode_inputs() {
    copy_text(fs.aircrft, sizeof fs.aircrft, into_buf1(aircraftname, fs.num1));
    fs.rpm_value = decimal(rpm, fs.num2);
    fs.m_pressr = decimal(mp, fs.num3);
    fs.crz_alt = decimal(cruise_alt, fs.num4);
    fs.dtemps = decimal(tmps, fs.num5);
    fs.ctemps = decimal(tmps, fs.num6);
    fs.altimeter = static_cast<float>(std::strtod(into_buf1(altim, fs.num9), nullptr));
}
