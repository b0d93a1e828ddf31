// M97, M98 (also M60) and M99 (also M62): program flow, carried out by the program being run.
#include "gcode/m_handlers.h"

namespace moltrane {

ResultCode FlowJump(ExecutorParts& parts) { return parts.flow.Jump(parts.block); }
ResultCode FlowCall(ExecutorParts& parts) { return parts.flow.Call(parts.block, false); }
ResultCode FlowCallM60(ExecutorParts& parts) { return parts.flow.Call(parts.block, true); }
ResultCode FlowReturn(ExecutorParts& parts) { return parts.flow.Return(false); }
ResultCode FlowReturnM62(ExecutorParts& parts) { return parts.flow.Return(true); }

}  // namespace moltrane
