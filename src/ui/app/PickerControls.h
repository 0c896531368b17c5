#pragma once
// The colour and folder pickers of the options dialog.
#include <QPushButton>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace cavora {

// A button that shows a colour and lets the user choose another. Colours are the settings'
// 0x00BBGGRR values; one with other bits set is shown by its low three bytes and kept whole
// unless the user chooses another.
class TColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit TColorButton(QWidget* parent = nullptr);

    int Color() const { return color_; }
    void SetColor(int color);

private:
    void Choose();

    int color_ = 0;
};

// A folder path typed in or chosen with the button beside it.
class TFolderEdit : public QWidget {
    Q_OBJECT

public:
    explicit TFolderEdit(QWidget* parent = nullptr);

    QString Folder() const;
    void SetFolder(const QString& folder);
    QLineEdit* Edit() const { return edit_; }

private:
    void Choose();

    QLineEdit* edit_ = nullptr;
    QToolButton* browse_ = nullptr;
};

}  // namespace cavora
