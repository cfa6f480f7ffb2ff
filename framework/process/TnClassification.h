#pragma once
// The classification chart component: keeps a copy of a chart table (a tree of
// classifications such as 1.01.003, synthetic rows over analytic ones) per
// value of the foreign key (the company), and checks an insert, a change or a
// delete of a row against it before the table module writes.
//
// Kinds passed to the checks: 0 synthetic ("título"), 1 analytic. The kind
// column of the table holds them plus one (1 synthetic, 2 analytic).
//
// Rules:
//   - a classification holds digits separated by "." (levels);
//   - a one-level row must be synthetic (unless PrimeiroNivelAnalitico);
//   - the row one level up must exist and be synthetic;
//   - a classification appears once per foreign key value; a synthetic row
//     with subordinates can neither be deleted, reclassified nor turned
//     analytic.
// A refusal raises EnErro with the component's message for it.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

class TnDMConexao;

class TnClassification : public QObject {
    Q_OBJECT
public:
    explicit TnClassification(QObject *dono = nullptr);
    ~TnClassification() override;

    // Columns and table (names, as the table module declares them).
    QString Classificacao;
    QString TipoConta;
    QString ChaveEstrangeira;
    QString ChaveLocal;
    QString NomeTabela;
    // The first level is one digit (the group).
    bool PrimeiroNivel1 = true;
    // One-level rows may be analytic.
    bool PrimeiroNivelAnalitico = false;

    QString MsgTituloExistente;
    QString MsgFaltaTituloNivelAnterior;
    QString MsgCom1NivelDevemSerTitulo;
    QString MsgFaltaTitulo;
    QString MsgNaoEncontrada;
    QString MsgAnaliticaSinteticaIgual;
    QString MsgComSubordinadasNoPlano;

    // Switched on, the component reads the chart (per foreign key value, on
    // first need); switched off it forgets it and checks nothing.
    bool Ativar() const { return FAtivo; }
    void SetAtivar(bool ativo);
    // nullptr: the session's connection.
    void SetConnection(TnDMConexao *conexao);

    // chaves: the foreign key value (insert), or the foreign and local key
    // values (change, delete).
    void CheckInsert(const QString &classificacao, int tipo, const QVariantList &chaves);
    void CheckUpdate(const QString &classificacao, int tipo, const QVariantList &chaves);
    void CheckDelete(const QVariantList &chaves);

    // Keeping the copy in step with the table: a saved row (the kind as the
    // table holds it), a deleted row, a re-read.
    void Adicionar(const QVariant &chaveEstrangeira, const QString &classificacao, const QVariant &chaveLocal,
                   int tipoTabela);
    void SincroDeletar(const QVariantList &chaves);
    void Refresh();

private:
    struct TnConta {
        QString Classificacao;
        QString ChaveLocal;
        int Tipo;   // 0 synthetic, 1 analytic
    };
    std::vector<TnConta> &Plano(const QVariant &chaveEstrangeira);
    const TnConta *Procurar(const std::vector<TnConta> &plano, const QString &classificacao,
                            const QString &ignorarLocal = QString()) const;
    // The row of the local key (chaves: foreign, local); refused when absent.
    const TnConta &Existente(const std::vector<TnConta> &plano, const QVariantList &chaves) const;
    bool TemSubordinadas(const std::vector<TnConta> &plano, const QString &classificacao) const;
    void VerificarConta(const std::vector<TnConta> &plano, const QString &classificacao, int tipo,
                        const QString &ignorarLocal) const;
    [[noreturn]] void Recusar(const QString &mensagem) const;

    bool FAtivo = false;
    TnDMConexao *FConexao = nullptr;
    QHash<QString, std::vector<TnConta>> FPlanos;
};

namespace Kxsfuncoes_u {
// Fills the component's empty messages with the framework's texts.
void ConfigurarMsgClassification(TnClassification *componente);
} // namespace Kxsfuncoes_u
