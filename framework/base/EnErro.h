#pragma once
// The framework's base exception: every error of the module carries its message text.

#include <QString>
#include <QByteArray>
#include <exception>

class EnErro : public std::exception {
public:
    explicit EnErro(QString mensagem);
    ~EnErro() override;

    const QString &Mensagem() const { return FMensagem; }
    const char *what() const noexcept override;

private:
    QString FMensagem;
    QByteArray FUtf8;
};
