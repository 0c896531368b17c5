#pragma once
// What the user chooses in the print dialog, and which of those choices can be changed.
namespace cavora {

struct TPrintOptions {
    bool schema = true;            // "Schema"
    bool nodeLabels = true;        // "Etichette componenti"
    bool edgeLabels = true;        // "Etichette collegamenti"
    bool partList = true;          // "Elenco componenti"
    bool prices = true;            // "Prezzi"
    bool longDescription = false;  // "Descrizione estesa"
    bool tickedOnly = false;       // "Spuntati"
    bool testPoints = false;       // "Test Point"
    bool preview = true;           // "Anteprima"
};

// Which dependent choices are open: the label options follow "Schema"; "Prezzi" and
// "Descrizione estesa" follow "Elenco componenti"; "Spuntati" too, but only when the document
// shows its part list (the ticks live in that grid).
struct TPrintEnabling {
    bool nodeLabels = false;
    bool edgeLabels = false;
    bool prices = false;
    bool longDescription = false;
    bool tickedOnly = false;
    bool operator==(const TPrintEnabling&) const = default;
};

TPrintEnabling PrintEnabling(const TPrintOptions& options, bool partListShown);

// At least one section is asked for: without one the job prints nothing.
bool AnySection(const TPrintOptions& options);

// The options the job works with: a choice that cannot be changed counts as not made, so that
// "Spuntati" left over from another state never hides lines of a list without ticks.
TPrintOptions EffectiveOptions(const TPrintOptions& options, bool partListShown);

}  // namespace cavora
