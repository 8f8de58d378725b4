#pragma once
// The six selection lists of the Performance Data form. Each ends with a
// null entry; a selection is the 1-based position of its entry.

// One entry of a selection list; a list ends with a null `str`.
struct ListItem {
    const char* str;
    void* data;
};

extern const ListItem aircraftname[];
extern const ListItem rpm[];
extern const ListItem mp[];
extern const ListItem cruise_alt[];
extern const ListItem tmps[];
extern const ListItem altim[];

// Number of entries before the terminating null.
int list_length(const ListItem* list);
