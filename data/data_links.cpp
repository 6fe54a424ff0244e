// The hooks live with the runtime, so a test's fakes go away with its runtime.
#include "data/data_links.h"

#include "engine/runtime.h"

namespace isle::data {

DataLinks& DataLinks::Get() { return engine::Runtime::Current().Get<DataLinks>(); }

}  // namespace isle::data
