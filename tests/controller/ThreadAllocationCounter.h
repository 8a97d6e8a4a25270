// Counts heap allocations made by one thread (the UI thread of a test),
// so that the test service and the receive thread do not count.
#pragma once

void AllocationCounter_Begin(); // counts this thread's allocations from now on
long AllocationCounter_End();   // stops counting, returns the count
