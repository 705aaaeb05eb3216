#include "execution_state.h"

bool KeepSystemAwake(bool keep, SetExecutionStateFunction setExecutionState)
{
    const EXECUTION_STATE request = keep ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS;
    // The previous state on success, zero on failure.
    return setExecutionState(request) != 0;
}
