// HP recovery on the city map. (Being written: the operations the pages call are in place.)
#include "combat/units/HPRecover.h"

void HPRecover::Awake() { ClaimInstance(this, false); }
void HPRecover::OnDestroy() { ReleaseInstance(this); }
void HPRecover::RecoverByItem() {}
void HPRecover::SetRecoveryText() {}
