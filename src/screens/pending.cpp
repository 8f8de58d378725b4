// Buttons whose operations are not built yet: pressing them does nothing.
#include "screens/operations.h"

int pbSystem(VcObject*) {
    return 0;
}
int pbshell(VcObject*) {
    return 0;
}
