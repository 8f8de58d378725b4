#include "kit/kit.h"

void get_a_key() {
    for (;;) {
        const VcMsg m = vcWaitMsg(-1);
        if (m.msg == VC_KEY || m.msg == VC_MOUSE_PRESS || m.msg == VC_MOUSE_DOUBLE ||
            m.msg == VC_QUIT)
            return;
    }
}
