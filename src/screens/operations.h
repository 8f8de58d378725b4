#pragma once
// The push-button operations of the three form windows.
#include <vector>

#include "core/flight_state.h"
#include "core/lists.h"
#include "kit/kit.h"

// Performance Data window.
int pbSystem(VcObject* obj);  // the trip lister
int pbshell(VcObject* obj);   // the command shell
int CheckForMorvik();         // 0 when the lister lies in the current directory, else -1
int NoExe();                  // tells the user the lister is missing; 0 after a key
int cont3(VcObject* obj);     // Continue (and NAV): the Navigation worksheet
int RecallCont3();            // the Navigation worksheet again, as it was left

// Navigation worksheet.
int GetTrip(VcObject* obj);        // Get Trip: the route from the named trip file
int cont4(VcObject* obj);          // DONE: the Flight Log window
int RecallCont4();                 // the Flight Log window again, shown if it was hidden
int SaveData(VcObject* obj);       // NEW: back to the Performance Data form
int UpdateNavForm(VcObject* obj);  // UPdate Form: the worksheet's fields show the route
// Puts route rows 0 to 7 into the worksheet's fields, as UPpdate Form does;
// DONE then binds what they show.
void show_route_rows();

// Flight Log window (PRINT runs SaveLog, screens/print_window.h).
int SaveTrip(VcObject* obj);  // Save Trip: the route into the named trip file
int pbCalc(VcObject* obj);    // CALC: runs Calc
// The diskette check, the log calculation, its dialogs in order, and the log
// drawn when there were none; the log is kept in `fs` for PRINT either way.
int Calc();

// Builders of the windows' objects.
void build_performance_form(VcWindow* w);
std::vector<const char*> list_texts(const ListItem* list);
