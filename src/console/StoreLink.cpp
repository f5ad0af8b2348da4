/*
 * Writes a store link's status text into gvMsg, then shows gvMsg in the link's panel.
 */
#include "console/StoreLink.h"

#include "base/basADOFG.h"
#include "base/basBase.h"
#include "platform/StatusPanel.h"

namespace console {

void StoreLink::show(const QString& text) const {
    basBase::gvMsg = text;
    basADOFG::DispElaMsg(panel, basBase::gvMsg);
}

}  // namespace console
