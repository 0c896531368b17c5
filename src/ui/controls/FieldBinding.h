#pragma once
// An integer field of a record that a list control follows. There is no data-aware data set
// here: the record's owner says how to read and write the field and what editing it means.
#include <functional>

namespace cavora {

struct TFieldBinding {
    // The field's value in the current record. A binding without it binds nothing.
    std::function<int()> get;
    // Writes the field when the record is written.
    std::function<void(int)> set;
    // Whether the record may be changed now; unset: always.
    std::function<bool()> editable;
    // The user changed the choice: the record is being edited and is now modified.
    std::function<void()> modified;

    bool Bound() const { return static_cast<bool>(get); }
    bool Editable() const { return Bound() && (!editable || editable()); }
};

}  // namespace cavora
