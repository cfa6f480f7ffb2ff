/*
 * Rewrites the location chart of the company named by gCodigoEmpresaAtiva to new group masks.
 * Executar checks each typed mask and reads the rows whose classification starts with a changed
 * group's digit. After a confirmation, it works inside one TnTransacao: it computes every new text
 * with NovaClassificacao, which refuses a row whose levels or level values would change or would
 * not fit the mask. It then writes the rows in lots through Gravar and stores the new masks before
 * the commit. No row is written until every row has its new text, so one refused row cancels the
 * whole run.
 */
#include "VexaDPAlterarClassifPlanoLocalFisico_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnErroBanco.h"
#include "Kxsfuncoes_u.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TnAcaoMenu.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "TnSelecao.h"
#include "TnTransacao.h"

#include <array>
#include <memory>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPAlterarClassifPlanoLocalFisico);

namespace
{

// Groups of the chart, 1 to 9; a classification's leading digit is its group, as the LIKE filter
// and the digitValue lookup in Executar rely on.
constexpr int grupos = 9;
// Rows rewritten by one statement.
constexpr int linhasPorComando = 200;

// Puts the group number into the %1 of a UTF-8 message.
QString Texto(const char *texto, int grupo)
{
    return QString::fromUtf8(texto).arg(grupo);
}

// -1 marks a level that is not a whole number, so two such levels compare equal in
// NovaClassificacao; "05" and "005" both give 5.
int ValorNivel(const QString &nivel)
{
    bool ok = false;
    const int v = nivel.toInt(&ok);
    return ok ? v : -1;
}

// One row to rewrite: its location code and, once computed, its new classification.
struct TLinha {
    qint64 Codigo;
    QString Nova;
};

// The statement that rewrites a lot of `n` rows: the new text of each code,
// for the codes of the lot.
QString ComandoLote(size_t n)
{
    // For n = 2 this builds "case CODIGOLOCALFISICO when :L0 then :C0 when :L1 then :C1 end" and
    // "in (:L0, :L1)"; the names first appear as L0, C0, L1, C1 and then E, the order in which
    // Gravar lists the values.
    QString casos, codigos;
    for (size_t i = 0; i < n; ++i) {
        casos += QStringLiteral(" when :L%1 then :C%1").arg(i);
        codigos += (i == 0 ? QStringLiteral(":L%1") : QStringLiteral(", :L%1")).arg(i);
    }
    return QStringLiteral("update LOCALFISICO set CLASSIFLOCALFISICO = case CODIGOLOCALFISICO%1 end "
                          "where CODIGOEMPRESA = :E and CODIGOLOCALFISICO in (%2)")
        .arg(casos, codigos);
}

// Lots of rows, each lot one run of a statement prepared once.
void Gravar(int empresa, const std::vector<TLinha> &linhas)
{
    // Kept across lots, so full lots of 200 reuse one prepared statement.
    std::unique_ptr<SqlExecucao::TComando> comando;
    for (size_t inicio = 0; inicio < linhas.size(); inicio += linhasPorComando) {
        const size_t n = std::min(linhas.size() - inicio, size_t(linhasPorComando));
        // Built for the first lot and rebuilt only for a short final lot, whose placeholder count
        // differs: 450 rows run as 200 and 200 on one statement, then 50 on a new one.
        if (!comando || n < linhasPorComando)
            comando = std::make_unique<SqlExecucao::TComando>(nDMConexao(), ComandoLote(n));
        QVariantList valores;
        for (size_t i = inicio; i < inicio + n; ++i)
            valores << linhas[i].Codigo << linhas[i].Nova;
        // The company goes last, after each row's code and new text, matching the order of names
        // in ComandoLote.
        valores << empresa;
        comando->Executar(valores);
    }
}

// The classification laid out in a narrower mask: the layout pads a level to
// its width but never narrows it, so a wider level drops its leading zeros.
// Refused when a level's value needs more digits than the mask gives it, or the
// classification has more levels than the mask: the mask would not fit its rows.
QString Estreitada(const QString &mascara, const QString &classificacao, const QString &formatada, int grupo)
{
    const QStringList larguras = mascara.split(QLatin1Char('.'));
    QStringList niveis = formatada.split(QLatin1Char('.'));
    // A classification with more levels than the mask is refused before any level is examined.
    bool cabe = niveis.size() <= larguras.size();
    for (qsizetype i = 0; cabe && i < niveis.size(); ++i) {
        QString &nivel = niveis[i];
        // Example: with mask "9.99", the formatted "1.005" drops one zero to "1.05" and fits;
        // "1.123" cannot shrink and is refused.
        while (nivel.size() > larguras[i].size() && nivel.startsWith(QLatin1Char('0')))
            nivel.remove(0, 1);
        cabe = nivel.size() <= larguras[i].size();
    }
    if (!cabe)
        throw EnErro(QStringLiteral("Alteração cancelada! A classificação %1 não cabe na Nova Máscara Grupo %2 (%3).")
                         .arg(classificacao)
                         .arg(grupo)
                         .arg(mascara));
    return niveis.join(QLatin1Char('.'));
}

// The classification laid out in the new mask; refused when it would not keep
// its number of levels and the whole value of each level (a level that is not a
// number counts as -1), or would not fit the mask.
QString NovaClassificacao(const QString &mascara, const QString &classificacao, int grupo)
{
    const QString nova = Kxsfuncoes_u::FormatarClassificacao(mascara, classificacao);
    const QStringList antigos = classificacao.split(QLatin1Char('.'));
    const QStringList novos = nova.split(QLatin1Char('.'));
    // The level count must match and each level must keep its number: an old "1.05" against a new
    // "1.005" passes, since both give 5.
    bool iguais = antigos.size() == novos.size();
    for (qsizetype i = 0; iguais && i < antigos.size(); ++i)
        iguais = ValorNivel(antigos[i]) == ValorNivel(novos[i]);
    if (!iguais)
        throw EnErro(QStringLiteral("Alteração cancelada! Incompatibilidade entre o nível da classificação velha %1 "
                                    "com o nível da classificação nova %2.")
                         .arg(classificacao, nova));
    // Only after the values match is the text narrowed to the mask's widths.
    return Estreitada(mascara, classificacao, nova, grupo);
}

QList<TnParametro> ParametrosReestruturacao(TVexaDPAlterarClassifPlanoLocalFisico::TParams &p)
{
    QList<TnParametro> lista = {Nparametros::Empresa(&p.pCodigoEmpresa, {.Requerido = false})};
    // Nine text parameters, aliased pNewMascGrupo1 to pNewMascGrupo9, each bound to slot g-1 of
    // pNewMascGrupo.
    for (int g = 1; g <= grupos; ++g)
        lista << Nparametros::Texto(&p.pNewMascGrupo[size_t(g - 1)],
                                    {.Alias = QStringLiteral("pNewMascGrupo%1").arg(g),
                                     .Caption = QStringLiteral("Nova Máscara Grupo %1").arg(g)});
    return lista;
}

} // namespace

TVexaDPAlterarClassifPlanoLocalFisico::TVexaDPAlterarClassifPlanoLocalFisico(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Alterar Estrutura do Plano de Contas do Local Físico"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("50 Utilitários\\90 Local Físico"),
                                 .Caption = QStringLiteral("Alterar Estrutura do Plano de Contas do Local Físico"),
                                 .Ordem = 10}},
                      .Parametros = ParametrosReestruturacao(FParams),
                      .ExibirMensagens = true,
                      // The rows and the masks are written in a transaction of its own.
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPAlterarClassifPlanoLocalFisico::Executar()
{
    TnDMPowerParam::Executar();
    TnMsgTreeLista *mensagens = GetMsgTreeLista();
    // A missing or non-numeric active company gives 0.
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresaAtiva")), 0));
    const TResultadoSQL atuais = Nutildb::ConsultarSQL(
        QStringLiteral("select MASCGRUPO1, MASCGRUPO2, MASCGRUPO3, MASCGRUPO4, MASCGRUPO5, MASCGRUPO6, MASCGRUPO7, "
                       "MASCGRUPO8, MASCGRUPO9 from CFGLOCALFISICO where CODIGOEMPRESA = :E"),
        QVariantList{empresa});
    // No configuration row, or no mask for group 1, means the company does not use the location
    // chart.
    if (atuais.Linhas.isEmpty() || atuais.Linhas[0][0].isNull())
        throw EnErro(QStringLiteral(
            "Processo cancelado! Empresa selecionada não o utiliza Local Físico ou não está configurada."));

    // Indexed by group, 1 to 9; index 0 is never set, and an empty entry marks a group whose rows
    // are left as they are.
    std::array<QString, grupos + 1> novas;
    QStringList condicoes;
    QVariantList valores{empresa};
    for (int g = 1; g <= grupos; ++g) {
        QString nova = FParams.pNewMascGrupo[size_t(g - 1)].trimmed();
        if (nova.isEmpty())
            continue;
        if (nova.size() > 30)
            throw EnErro(Texto("A Nova Máscara Grupo %1 ultrapassou o limite de caracteres permitidos!\r\nInforme uma "
                               "máscara com até trinta caracteres.",
                               g));
        // The first level stays the group's digit, as the chart demands.
        if (!Kxsfuncoes_u::ValidarMascaraPlanoContas(nova) || !nova.startsWith(QLatin1String("9.")))
            throw EnErro(Texto("Alteração cancelada! Formato da Nova Máscara Grupo %1 inválido.", g));
        // Compared case-insensitively with the stored mask of the same group, which is column g-1
        // of the query.
        if (nova.compare(atuais.Linhas[0][g - 1].toString(), Qt::CaseInsensitive) == 0) {
            mensagens->MsgTree(ntMsgAviso, Texto("Formato da Nova Máscara Grupo %1 igual ao formato da máscara que "
                                                 "está sendo utilizada.\r\nAs classificações que utilizam esta "
                                                 "máscara não serão processadas.",
                                                 g));
            continue;
        }
        // Each changed group adds a LIKE on its leading digit; for example, group 3 binds :G3 to
        // "3%". Only rows of changed groups are read.
        condicoes << QStringLiteral("CLASSIFLOCALFISICO like :G%1").arg(g);
        valores << QStringLiteral("%1%").arg(g);
        novas[size_t(g)] = nova;
    }
    if (condicoes.isEmpty())
        throw EnErro(QStringLiteral("Processo cancelado! Máscaras iguais ou não informadas."));

    std::vector<TLinha> linhas;
    std::vector<QString> antigas;
    for (TLeitorSQL r(QStringLiteral("select CODIGOLOCALFISICO, CLASSIFLOCALFISICO from LOCALFISICO "
                                     "where CODIGOEMPRESA = :E and (%1)")
                          .arg(condicoes.join(QLatin1String(" or "))),
                      valores);
         r.Proxima();) {
        linhas.push_back({r.Inteiro(0), QString()});
        antigas.push_back(r.Texto(1));
    }
    // With nothing to rewrite, the run ends here without a message, and the new masks are not
    // stored either.
    if (linhas.empty())
        return;
    // Unattended, the backup warning is a question the operator answers
    // beforehand (vexa-job --yes), not a notice the run passes by.
    const QString aviso = QStringLiteral(
        "ATENÇÃO: Antes de executar esta rotina, certifique-se de ter efetuado uma ou mais cópias de segurança da base "
        "de dados.\r\nDeseja realmente alterar a estrutura do plano de contas do Local Físico para o formato das novas "
        "máscaras?");
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    // Only answer 0 ("Sim") lets the run go on.
    if ((Nmodos::EhExecutorJobs() ? Ndialogs::nMessageDlg(aviso, TnTipoDialogo::Confirmacao, simNao)
                                  : Ndialogs::nMessageDlgAviso(aviso, TnTipoDialogo::Confirmacao, simNao))
        != 0)
        return;

    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(this);
    progresso->ConfigurarProgressoTotal(int(linhas.size()),
                                        QStringLiteral("Alterando estrutura do plano de contas do Local Físico..."));
    Nutil::TempoInicio();
    try {
        TnTransacao transacao;
        // Every new text is computed before any write, so a refused row throws before Gravar runs.
        for (size_t i = 0; i < linhas.size(); ++i) {
            // The first character gives the row's group. An empty text gives 0 and a non-digit
            // gives -1, which std::max turns into index 0, whose mask is empty.
            const int g = antigas[i].isEmpty() ? 0 : antigas[i].at(0).digitValue();
            linhas[i].Nova = NovaClassificacao(novas[size_t(std::max(g, 0))], antigas[i], g);
            progresso->IncProgressoTotal();
        }
        try {
            Gravar(empresa, linhas);
        } catch (const EnErroBanco &) {
            throw EnErro(QStringLiteral("Alteração cancelada! Quebra na estrutura do plano de contas do Local "
                                        "Físico... Reformule as máscaras."));
        }
        // Masks are stored only for the changed groups, inside the same transaction as the rows.
        for (int g = 1; g <= grupos; ++g)
            if (!novas[size_t(g)].isEmpty())
                Nutildb::ExecutarSQLDireto(
                    QStringLiteral("update CFGLOCALFISICO set MASCGRUPO%1 = :M where CODIGOEMPRESA = :E").arg(g),
                    QVariantList{novas[size_t(g)], empresa});
        transacao.Commit();
    } catch (...) {
        // Every failure in the block, a refused classification included, goes to
        // RelancarComContexto with this text as context.
        RelancarComContexto(QStringLiteral("Não foi possível atualizar o banco de dados com as novas máscaras.\r\n"));
    }
    // The count is the number of rows read, each of which was given a new text.
    mensagens->MsgTree(
        ntMsgInformacao,
        QStringLiteral("Foram alteradas %1 contas no plano de contas do Local Físico.").arg(linhas.size()));
    // Elapsed time since the Nutil::TempoInicio call made before the transaction.
    mensagens->MsgTree(ntMsgAviso, QStringLiteral("Tempo decorrido: ") + Nutil::TempoFinal());
    mensagens->MsgTree(ntMsgConfirmacao, QStringLiteral("Operação concluída!"));
}
