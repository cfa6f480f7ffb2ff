/*
 * Caches the charge settings of a company's ledger accounts from PLANOESPEC, loading one company
 * at a time on first use and keeping it until Refresh. Conta is the single reader. The by-name
 * accessors pass its result through Campo, which maps a column name to a TConta member. Posicionar
 * stores a company and account so that the one-argument overloads answer for them later.
 */
#include "TVexaDMControleContaCtb.h"

#include "ErroServico.h"
#include "NinstanciaServico.h"
#include "Nutildb.h"

const TVexaDMControleContaCtb::TConta &TVexaDMControleContaCtb::Conta(int codigoEmpresa, qint64 contaCtb)
{
    // A shared default returned for unknown accounts, so that a reference can be returned without
    // storing an entry.
    static const TConta ausente;
    auto empresa = FContas.find(codigoEmpresa);
    // The whole company is loaded at once. A company with no rows is stored as an empty hash, so
    // it is not queried again until Refresh.
    if (empresa == FContas.end()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT CONTACTB, TAXAENCARGO, TIPOENCARGO, LIMITEENCARGO FROM PLANOESPEC "
                           "WHERE CODIGOEMPRESA = :CODIGOEMPRESA"),
            QVariantList{codigoEmpresa});
        QHash<qint64, TConta> contas;
        for (const QVariantList &l : r.Linhas) {
            TConta c;
            // Columns are read by position in the SELECT's order: 0 account, 1 rate, 2 type, 3
            // limit.
            if (!l.at(1).isNull() && l.at(1).isValid())
                c.Taxa = l.at(1).toDouble();
            if (!l.at(2).isNull() && l.at(2).isValid())
                c.Tipo = l.at(2).toInt();
            if (!l.at(3).isNull() && l.at(3).isValid())
                c.Limite = l.at(3).toDouble();
            // With a duplicate account code, the last row read wins.
            contas.insert(l.at(0).toLongLong(), c);
        }
        empresa = FContas.insert(codigoEmpresa, contas);
    }
    const auto conta = empresa->constFind(contaCtb);
    return conta == empresa->constEnd() ? ausente : *conta;
}

double TVexaDMControleContaCtb::Campo(const TConta &conta, const QString &nome)
{
    // Names match regardless of case and surrounding spaces. Every member comes back as double so
    // that AsFloat and AsInteger share this one mapping.
    const QString n = nome.trimmed().toUpper();
    if (n == QLatin1String("TAXAENCARGO"))
        return conta.Taxa;
    if (n == QLatin1String("TIPOENCARGO"))
        return conta.Tipo;
    if (n == QLatin1String("LIMITEENCARGO"))
        return conta.Limite;
    throw ErroServico(QStringLiteral("Configuração desconhecida: ") + nome);
}

double TVexaDMControleContaCtb::AsFloat(int codigoEmpresa, qint64 contaCtb, const QString &nome)
{
    return Campo(Conta(codigoEmpresa, contaCtb), nome);
}

int TVexaDMControleContaCtb::AsInteger(int codigoEmpresa, qint64 contaCtb, const QString &nome)
{
    // The cast truncates, so a rate of 2.75 read through AsInteger gives 2.
    return static_cast<int>(Campo(Conta(codigoEmpresa, contaCtb), nome));
}

double TVexaDMControleContaCtb::GetPercentualEncargo(int codigoEmpresa, qint64 contaCtb)
{
    return Conta(codigoEmpresa, contaCtb).Taxa;
}

bool TVexaDMControleContaCtb::Posicionar(int codigoEmpresa, qint64 contaCtb)
{
    FEmpresaAtual = codigoEmpresa;
    FContaAtual = contaCtb;
    // Conta is called only to load the company; the contains check then tells a real account from
    // the default.
    Conta(codigoEmpresa, contaCtb);
    return FContas.value(codigoEmpresa).contains(contaCtb);
}

double TVexaDMControleContaCtb::AsFloat(const QString &nome)
{
    return AsFloat(FEmpresaAtual, FContaAtual, nome);
}

int TVexaDMControleContaCtb::AsInteger(const QString &nome)
{
    return AsInteger(FEmpresaAtual, FContaAtual, nome);
}

void TVexaDMControleContaCtb::Refresh()
{
    // Every company is dropped. The stored position is kept and is reloaded on its next read.
    FContas.clear();
}

TVexaDMControleContaCtb &ControleContaCtb()
{
    return NinstanciaServico::Instancia<TVexaDMControleContaCtb>();
}
