#pragma once
// "Proprietà...": the article of a component or a cable as a property grid, with a cable's
// length and a component's regulations. The rows and the answer are the core's
// TPropertiesModel; "..." beside the article opens the replace dialog.
#include <QDialog>

#include <array>
#include <optional>

#include "analysis/Properties.h"

class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cavora {

class TFProperties : public QDialog {
    Q_OBJECT

public:
    TFProperties(TLibrary& library, QWidget* parent = nullptr);

    // Shows the element's article and its own values.
    void Open(const TPropertiesRequest& request);
    // "...": the replace dialog, without its scope, on the article shown; the article chosen
    // there is shown on "Ok".
    void ChooseArticle();
    TPropertiesAnswer Answer() const { return model_.Answer(); }
    const TPropertiesModel& Model() const { return model_; }

    QTreeWidget* Grid() const { return grid_; }
    QToolButton* ArticleButton() const { return articleButton_; }
    QLineEdit* ArticleEdit() const { return article_; }
    QDoubleSpinBox* LengthEdit() const { return length_; }
    // The row of regulation group 1 to 8 and its two editors.
    QTreeWidgetItem* RegulationItem(int group) const;
    QSpinBox* RegulationSpin(int group) const;
    QSlider* RegulationTrack(int group) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TRegulationEditors {
        QTreeWidgetItem* item = nullptr;
        QSpinBox* spin = nullptr;
        QSlider* track = nullptr;
    };

    QTreeWidgetItem* Category(const char* caption, const char* name);
    QTreeWidgetItem* Row(QTreeWidgetItem* category, const char* caption, QWidget* editor);
    QLineEdit* TextEditor(const char* name);
    void AddRegulationRow(QTreeWidgetItem* category, int group);
    // Shows what the model holds.
    void Fill();
    void RegulationMoved(int group, int value);
    // A length the user typed or stepped to: the model keeps it within the bounds.
    void LengthTyped(double value);
    // A length outside its article's bounds is shown in red, the bounds in its tooltip.
    void MarkLengthBounds();

    TPropertiesModel model_;
    TLibrary& library_;
    QTreeWidget* grid_ = nullptr;
    QLineEdit* article_ = nullptr;
    QToolButton* articleButton_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* descShort_ = nullptr;
    QPlainTextEdit* descLong_ = nullptr;
    QLineEdit* price_ = nullptr;
    QTreeWidgetItem* aspect_ = nullptr;
    QTreeWidgetItem* lengthItem_ = nullptr;
    QDoubleSpinBox* length_ = nullptr;
    QTreeWidgetItem* regulations_ = nullptr;
    std::array<TRegulationEditors, kRegulationGroups> regulationRows_{};
};

// Shows the dialog modally on the element; the answer after "Ok", nothing when cancelled.
std::optional<TPropertiesAnswer> RunProperties(QWidget* parent, TLibrary& library,
                                               const TPropertiesRequest& request);

}  // namespace cavora
