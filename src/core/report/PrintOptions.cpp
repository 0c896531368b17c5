/*
 * Opens each dependent print choice only when its section is chosen, "Spuntati" also needing the
 * shown part list; EffectiveOptions then clears "Spuntati" when closed.
 */
#include "report/PrintOptions.h"

namespace cavora {

TPrintEnabling PrintEnabling(const TPrintOptions& o, bool partListShown)
{
    TPrintEnabling e;
    e.nodeLabels = o.schema;
    e.edgeLabels = o.schema;
    e.prices = o.partList;
    e.longDescription = o.partList;
    e.tickedOnly = o.partList && partListShown;
    return e;
}

bool AnySection(const TPrintOptions& o) { return o.schema || o.partList || o.testPoints; }

TPrintOptions EffectiveOptions(const TPrintOptions& o, bool partListShown)
{
    TPrintOptions r = o;
    // Only tickedOnly is reset; other closed choices stay as given, since their sections are not
    // printed.
    if (!PrintEnabling(o, partListShown).tickedOnly) r.tickedOnly = false;
    return r;
}

}  // namespace cavora
