#pragma once
// The splash window shown while the program starts: a background image area
// (nImageFundo, 700 x 467 unless the program sets another size) and the list
// of texts the program gives in GetListaSplashItens, plus a status line that
// the project loop updates between its steps.

#include <QWidget>

class QLabel;

class TnFrmSplashOstrane : public QWidget {
    Q_OBJECT
public:
    explicit TnFrmSplashOstrane(QWidget *pai = nullptr);
    ~TnFrmSplashOstrane() override;

    // The texts shown on the splash; none here.
    virtual QStringList GetListaSplashItens();

    // Fills the list from GetListaSplashItens and shows the window.
    void Exibir();
    // The step being run ("Abrindo o banco de dados...").
    void SetStatus(const QString &texto);

    QLabel *nImageFundo = nullptr;
    QLabel *lblItens = nullptr;
    QLabel *lblStatus = nullptr;
};
