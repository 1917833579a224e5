#pragma once

// Page 7 of the main window, the registry setup: the button that opens the
// dialog in which the shelter registers its account with the TASSO pet
// registry, and the text that explains it. Nothing on the page is read from
// the database.

#include <QWidget>

class DialogFactory;
class FormLayout;
class MainWindow;
class QLabel;
class QPushButton;

class TassoPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(TassoPage)

public:
    TassoPage(MainWindow& window, DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~TassoPage() override;

    QLabel* lbl_Tasso = nullptr;
    QPushButton* pb_Tasso = nullptr;
    QLabel* Label1 = nullptr;

    // Shows the registry account dialog (its one instance) without waiting.
    void pb_Tasso_Action();

private:
    void CreateControls(FormLayout& form);

    DialogFactory& mDialogs;
};
