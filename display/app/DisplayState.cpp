#include "DisplayState.h"

// Zero at program start; liveState gets its start values when the link
// connects, frameState with the first snapshot.
DisplayState liveState;
DisplayState frameState;
