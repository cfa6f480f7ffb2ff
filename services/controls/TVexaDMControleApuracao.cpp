/*
 * Answers questions about a company's calculated periods in PERIODOAPURADOPAT and writes those
 * periods. Each question builds a WHERE fragment with named values and hands it to Procurar, which
 * runs a fresh query. On a match, Procurar keeps the earliest matching period's dates for
 * DataInicial and DataFinal. The two writes run inside a TnTransacao, and Commit is reached only
 * if every statement returns without throwing.
 */
#include "TVexaDMControleApuracao.h"

#include "ErroServico.h"
#include "NinstanciaServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnDMConexao.h"
#include "TnField.h"
#include "TnTransacao.h"

namespace {

// Parameter names that must match the :CODIGOEMPRESA and :DATA placeholders in the SQL texts
// below.
const QString Empresa = QStringLiteral("CODIGOEMPRESA");
const QString Data = QStringLiteral("DATA");

} // namespace

// The caller's condition is appended after the company filter, so valores must always carry
// CODIGOEMPRESA plus every placeholder the condition names. ORDER BY DATAINICIAL makes the first
// row the earliest matching period.
bool TVexaDMControleApuracao::Procurar(const QString &condicao, const QVariantMap &valores)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT DATAINICIAL, DATAFINAL FROM PERIODOAPURADOPAT WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND ") +
            condicao + QStringLiteral(" ORDER BY DATAINICIAL"),
        valores);
    // With no row the fields are left untouched, so DataInicial and DataFinal still hold the last
    // successful search.
    if (r.Linhas.isEmpty())
        return false;
    FDataInicial = r.Linhas.at(0).at(0).toDate();
    FDataFinal = r.Linhas.at(0).at(1).toDate();
    return true;
}

// Example with periods 01/01–31/01 and 01/02–28/02 and the date 31/01: flag true matches January,
// which contains the date; flag false needs DATAFINAL > 31/01 and so matches February.
bool TVexaDMControleApuracao::ProcurarApuracao(int codigoEmpresa, const QDate &data, bool flag)
{
    // A null date answers false without querying.
    if (!data.isValid())
        return false;
    const QVariantMap valores{{Empresa, codigoEmpresa}, {Data, data}};
    return flag ? Procurar(QStringLiteral("DATAINICIAL <= :DATA AND DATAFINAL >= :DATA"), valores)
                : Procurar(QStringLiteral("DATAFINAL > :DATA"), valores);
}

bool TVexaDMControleApuracao::CarregarPosterior(int codigoEmpresa, const QDate &data, bool flag)
{
    // Without a date any period of the company qualifies, so the earliest stored period is loaded;
    // "1 = 1" fills the slot after the AND.
    if (!data.isValid())
        return Procurar(QStringLiteral("1 = 1"), {{Empresa, codigoEmpresa}});
    const QVariantMap valores{{Empresa, codigoEmpresa}, {Data, data}};
    // The flag only decides whether a period ending exactly on the date counts.
    return Procurar(flag ? QStringLiteral("DATAFINAL >= :DATA") : QStringLiteral("DATAFINAL > :DATA"), valores);
}

bool TVexaDMControleApuracao::TemAlgumaApuracao(int codigoEmpresa, const QDate &data1, const QDate &data2)
{
    // "1 = 1" keeps the joined condition valid when both dates are null, and then any period of
    // the company counts. Example with 01/03 and 01/04: the period 15/02–10/03 meets the range,
    // while one ending 28/02 does not.
    QStringList condicoes{QStringLiteral("1 = 1")};
    QVariantMap valores{{Empresa, codigoEmpresa}};
    if (data2.isValid()) {
        condicoes << QStringLiteral("DATAINICIAL < :DATA2");
        valores.insert(QStringLiteral("DATA2"), data2);
    }
    if (data1.isValid()) {
        condicoes << QStringLiteral("DATAFINAL >= :DATA1");
        valores.insert(QStringLiteral("DATA1"), data1);
    }
    return Procurar(condicoes.join(QStringLiteral(" AND ")), valores);
}

bool TVexaDMControleApuracao::ValidarDataApuracao(const TnClientDataSet &dataSet, const QString &nomeCampo, bool flag)
{
    // Without the flag nothing is checked and the date is accepted.
    if (!flag)
        return true;
    const TnField *campo = dataSet.FieldByName(nomeCampo);
    if (campo->IsNull())
        return true;
    const int empresa = dataSet.FieldByName(Empresa)->AsInteger();
    // The answer is inverted: a date inside a calculated period makes the row invalid.
    return !ProcurarApuracao(empresa, campo->AsDate(), true);
}

void TVexaDMControleApuracao::LimparApuracaoBD(int codigoEmpresa, const QDate &primeiro, const QDate &ultimo, int modo)
{
    QStringList condicoes{QStringLiteral("CODIGOEMPRESA = :CODIGOEMPRESA")};
    QVariantMap valores{{Empresa, codigoEmpresa}};
    // The mode is checked before any transaction opens, so an unknown mode throws without writing
    // anything.
    if (modo != 1 && modo != 2 && modo != 3)
        throw ErroServico(QStringLiteral("Modo de limpeza de apuração inválido: %1.").arg(modo));
    // Mode 2 ignores primeiro and mode 1 ignores ultimo. A null date also drops its bound, so mode
    // 3 with both dates null deletes every period of the company.
    if (modo != 2 && primeiro.isValid()) {
        condicoes << QStringLiteral("DATAINICIAL >= :PRIMEIRO");
        valores.insert(QStringLiteral("PRIMEIRO"), primeiro);
    }
    if (modo != 1 && ultimo.isValid()) {
        condicoes << QStringLiteral("DATAFINAL <= :ULTIMO");
        valores.insert(QStringLiteral("ULTIMO"), ultimo);
    }
    TnTransacao transacao;
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM PERIODOAPURADOPAT WHERE ") +
                                   condicoes.join(QStringLiteral(" AND ")),
                               valores);
    transacao.Commit();
}

void TVexaDMControleApuracao::InserirPeriodoApuradoBD(int codigoEmpresa, const QDate &primeiro, const QDate &ultimo)
{
    // A null date or a reversed range throws before the transaction opens.
    if (!primeiro.isValid() || !ultimo.isValid() || primeiro > ultimo)
        throw ErroServico(QStringLiteral("Período de apuração inválido: %1 a %2.")
                              .arg(Nutil::FormatarData(primeiro), Nutil::FormatarData(ultimo)));
    const QVariantList valores{codigoEmpresa, primeiro, ultimo, nDMConexao().CodigoUsuario(), Nutil::Now()};
    TnTransacao transacao;
    // The update runs first, on a row with the same company and first day. Its positional values
    // follow the order in which the placeholders appear in this statement, which differs from the
    // order of valores used by the INSERT.
    const qint64 alteradas = Nutildb::ExecutarSQLDireto(
        QStringLiteral("UPDATE PERIODOAPURADOPAT SET DATAFINAL = :DATAFINAL, CODIGOUSUARIO = :CODIGOUSUARIO, "
                       "DATAHORAUSUARIO = :DATAHORAUSUARIO WHERE CODIGOEMPRESA = :CODIGOEMPRESA AND DATAINICIAL = :DATAINICIAL"),
        QVariantList{ultimo, nDMConexao().CodigoUsuario(), Nutil::Now(), codigoEmpresa, primeiro});
    // Zero changed rows means no period starts on primeiro, so a new row is inserted in the same
    // transaction.
    if (alteradas == 0)
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("INSERT INTO PERIODOAPURADOPAT (CODIGOEMPRESA, DATAINICIAL, DATAFINAL, CODIGOUSUARIO, "
                           "DATAHORAUSUARIO) VALUES (:CODIGOEMPRESA, :DATAINICIAL, :DATAFINAL, :CODIGOUSUARIO, :DATAHORAUSUARIO)"),
            valores);
    transacao.Commit();
}

TVexaDMControleApuracao &ControleApuracao()
{
    return NinstanciaServico::Instancia<TVexaDMControleApuracao>();
}
