#pragma once
// An integer field of a record that a list control follows. There is no data-aware data set
// here: the record's owner says how to read and write the field and what editing it means.
#include <functional>
#include <utility>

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

// How a choice control follows its field: the record's value is chosen when the record
// changes, the chosen identifier is written when the record is, and a choice of the user is an
// edit of the record, or is taken back when the record cannot change now.
class TFieldFollower {
public:
    // select: choose the entry of an identifier; chosen: the identifier chosen now.
    TFieldFollower(std::function<void(int)> select, std::function<int()> chosen)
        : select_(std::move(select)), chosen_(std::move(chosen))
    {
    }

    // An unbound binding lets the field go.
    void Bind(TFieldBinding binding)
    {
        binding_ = std::move(binding);
        RecordChanged();
    }
    bool Bound() const { return binding_.Bound(); }
    void RecordChanged()
    {
        if (Bound()) select_(binding_.get());
    }
    void UpdateRecord()
    {
        if (Bound() && binding_.set) binding_.set(chosen_());
    }
    void UserChose()
    {
        if (!Bound()) return;
        // A record that cannot change now keeps showing its own value.
        if (!binding_.Editable()) {
            RecordChanged();
            return;
        }
        if (binding_.modified) binding_.modified();
    }

private:
    TFieldBinding binding_;
    std::function<void(int)> select_;
    std::function<int()> chosen_;
};

}  // namespace cavora
