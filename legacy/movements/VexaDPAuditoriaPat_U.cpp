/*
 * Checks a branch's items for missing or mismatched cost-centre and location allocations and lists
 * the findings in a grid, each group under a title row. Executar empties the grid, sets up
 * progress when there is a form, and calls ExecutarAuditoria. ExecutarAuditoria runs each kind in
 * a fixed table that the chosen audit and the branch's settings allow. Each kind's query feeds
 * IncluirTitulo and IncluirItem, which number the rows in ID order. A double click or Ctrl+Enter
 * on an item row opens the item register, narrowed to that item, in a modal form. The register is
 * kept under its own key until this module is destroyed.
 */
#include "VexaDPAuditoriaPat_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TLeitorSQL.h"
#include "TnAcaoMenu.h"
#include "TnApresentacaoForm.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMControleEstab.h"
#include "TnDeclaracaoProcesso.h"
#include "TnField.h"
#include "TnParametro.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"

#include <QtMath>
#include <array>
#include <utility>

VEXA_REGISTRAR_PROCESSO(TVexaDPAuditoriaPat);

// One kind of audit: what it checks, the setting that turns it on, the
// allocation table it reads and the label of its messages. The table names
// are this list's own, never outside text.
struct TVexaDPAuditoriaPat::TTipo {
    // Codigo is the pAuditoria list value that runs this kind alone.
    int Codigo;
    // Valores chooses the value comparison in AuditarValorCtbCCustoLFisico over the
    // missing-allocation check in AuditarCCustoLFisico.
    bool Valores;
    // Configuracao is the establishment setting that must be on for the kind to run.
    const char *Configuracao;
    // Tabela is inserted into the SQL text through %1.
    const char *Tabela;
    const char *Rotulo;
};

namespace
{

// This class and the key below are used by actAbrirCadastro to open the item register, and by
// DataModuleDestroy to destroy it.
const QString ClasseItemAuditado = QStringLiteral("TVexaDMPatrimonioObjCtb");
const QString ChaveItemAuditado = QStringLiteral("Auditoria");

// The literals are UTF-8 source text with accents, such as "Físico", so they are decoded as UTF-8.
QString TextoAuditoria(const char *texto)
{
    return QString::fromUtf8(texto);
}

// A date parameter with its hint and its own message for a value that is not a date.
TnParametro DataAuditoria(QDate *membro, const char *alias, const char *caption, const char *dica)
{
    // The alias, caption and hint come from the literals, and the invalid-value message names the
    // caption.
    return Nparametros::Data(membro, {.Alias = QLatin1String(alias),
                                      .Caption = TextoAuditoria(caption),
                                      .Dica = TextoAuditoria(dica),
                                      .Invalido = QStringLiteral("Valor inválido para %1.").arg(TextoAuditoria(caption))});
}

} // namespace

// The audit list offers 1 to run every kind, and 2 to 5 to run one kind each; 2 to 5 are the TTipo
// codes. ID is the hidden index that keeps insertion order. CodigoPat holds the item code as a
// float. Valor1 and Valor2 hold the compared values, and Titulo is set only on title rows.
TVexaDPAuditoriaPat::TVexaDPAuditoriaPat(QObject *parent)
    : TnDMPowerParamGrid(
          {.Caption = QStringLiteral("Auditoria Dados Patrimoniais"),
           .Selecao = QStringLiteral("CodigoEmpresa;CodigoEstab"),
           .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\40 Utilitários\\20 Auditoria"),
                      .Caption = QStringLiteral("Auditoria Dados Patrimoniais"),
                      .Ordem = 10}},
           .Parametros =
               {Nparametros::Escolha(
                    &FParams.pAuditoria,
                    {.Alias = QStringLiteral("pAuditoria"),
                     .Caption = QStringLiteral("Auditoria"),
                     .Requerido = true,
                     .Lista = QStringLiteral("Executar Todas=1;Itens sem Centro Custo=2;Itens sem Local Físico=3;"
                                             "Valores Conta Contábil X Centro Custo=4;Valores Conta Contábil X "
                                             "Local Físico=5;"),
                     .Padrao = QStringLiteral("0")}),
                Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                     {.Caption = QStringLiteral("Empresa"),
                                      .CampoLookup = QStringLiteral("CODIGOEMPRESA"),
                                      .Invalido = QStringLiteral("Valor inválido para Codigo Empresa.")}),
                Nparametros::Codigo(&FParams.pCodigoEstab,
                                    {.Alias = QStringLiteral("pCodigoEstab"),
                                     .Caption = QStringLiteral("Filial"),
                                     .Requerido = true,
                                     .Dicionario = QStringLiteral("CODIGOESTAB"),
                                     .CampoLookup = QStringLiteral("CODIGOESTAB"),
                                     .Invalido = QStringLiteral("Valor inválido para Codigo Estab.")}),
                DataAuditoria(&FParams.pDataInicial, "pDataInicial", "Data Inicial", "Informe a data inicial"),
                DataAuditoria(&FParams.pDataFinal, "pDataFinal", "Data Final", "Informe a data final")},
           .Resultados = {{.Nome = QStringLiteral("nClientDataSet"),
                           .Colunas = {{.Nome = QStringLiteral("ID"), .Tipo = ftInteger, .Visivel = false},
                                       {.Nome = QStringLiteral("CodigoPat"),
                                        .Tipo = ftFloat,
                                        .Rotulo = QStringLiteral("Codigo Item")},
                                       {.Nome = QStringLiteral("MsgAuditoria"),
                                        .Tamanho = 200,
                                        .Rotulo = QStringLiteral("Descrição Auditoria")},
                                       {.Nome = QStringLiteral("Valor1"), .Tipo = ftFloat, .Visivel = false},
                                       {.Nome = QStringLiteral("Valor2"), .Tipo = ftFloat, .Visivel = false},
                                       {.Nome = QStringLiteral("Titulo"), .Tamanho = 60, .Visivel = false}},
                           .Indice = QStringLiteral("ID")}}},
          parent)
{
    nClientDataSet->SetLogChanges(false);
    SetAutoSizeField(QStringLiteral("MsgAuditoria"));
    // A title row shows its title where item rows show their message, bold on green.
    nClientDataSet->FieldByName(QStringLiteral("MsgAuditoria"))->OnGetText = [](TnField *f, QString &texto, bool) {
        const QString titulo = f->DataSet()->FieldByName(QStringLiteral("Titulo"))->AsString();
        texto = titulo.isEmpty() ? f->AsString() : titulo;
    };
    // Title rows get the highlighted style, and every other row the normal one.
    nDBGrid.EstiloLinha = [](TnClientDataSet *ds) {
        return ds->FieldByName(QStringLiteral("Titulo"))->AsString().isEmpty() ? elNormal : elTituloDestacado;
    };
    nDBGrid.OnDblClick = [this] { actAbrirCadastro(); };
    // Only Enter or Return with Ctrl opens the register. Returning false leaves any other key to
    // the grid.
    nDBGrid.AoTeclar = [this](int tecla, Qt::KeyboardModifiers modificadores) {
        if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || !(modificadores & Qt::ControlModifier))
            return false;
        actAbrirCadastro();
        return true;
    };
}

void TVexaDPAuditoriaPat::DataModuleDestroy()
{
    TnDMPowerParamGrid::DataModuleDestroy();
    // The item register created by actAbrirCadastro is destroyed together with this module.
    Nutilform::DestruirDM(ClasseItemAuditado, ChaveItemAuditado);
}

void TVexaDPAuditoriaPat::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    // Equal dates pass. Only a start after the end is refused, and the error is reported on the
    // end-date parameter.
    if (FParams.pDataInicial > FParams.pDataFinal)
        throw EnParam(QStringLiteral("pDataFinal"), QStringLiteral("Data Final não pode ser menor que a Data Inicial."));
}

void TVexaDPAuditoriaPat::Executar()
{
    TnDMPowerParamGrid::Executar();
    // The findings of the previous run are dropped.
    nClientDataSet->EmptyDataSet();
    // Progress is created only when there is a form. Without one, FProgresso stays empty and
    // IncProgresso does nothing.
    if (TemForm()) {
        FProgresso = TnProgresso::Criar(this);
        FProgresso->MostrarMultiplo();
        FProgresso->ConfigurarProgressoTotal(1, QStringLiteral("Efetuando Auditoria"));
        FProgresso->SetEhCircular(true);
    }
    // The progress is freed on every exit, thrown or not, so it never outlives the run.
    struct TLiberar {
        std::unique_ptr<TnProgresso> &p;
        ~TLiberar() { p.reset(); }
    } liberar{FProgresso};
    ExecutarAuditoria();
}

void TVexaDPAuditoriaPat::ExecutarAuditoria()
{
    // The order is fixed: missing cost centre, missing location, then the two value checks.
    static const std::array<TTipo, 4> tipos{{
        {2, false, "UtilCentroCusto", "PATRIMONIOOBJCCUSTO", "Centro de Custo"},
        {3, false, "UtilLocalFisico", "PATRIMONIOOBJLFISICO", "Local Físico"},
        {4, true, "UtilCentroCusto", "PATRIMONIOOBJCCUSTO", "Centro de Custo"},
        {5, true, "UtilLocalFisico", "PATRIMONIOOBJLFISICO", "Local Físico"},
    }};
    // Row numbering restarts, so the first row of each run has ID 1.
    FLinha = 0;
    const int empresa = int(FParams.pCodigoEmpresa);
    const int estab = int(FParams.pCodigoEstab);
    nClientDataSet->DisableControls();
    // On every exit the grid is set back to ID order, moved to its first row and shown again.
    struct TReabilitar {
        TnClientDataSet *ds;
        ~TReabilitar()
        {
            ds->SetIndexFieldNames(QStringLiteral("ID"));
            ds->First();
            ds->EnableControls();
        }
    } reabilitar{nClientDataSet};
    for (const TTipo &tipo : tipos) {
        // For example, pAuditoria 1 runs every kind whose setting is on. pAuditoria 4 runs only
        // the cost-centre value check, and only if UtilCentroCusto is on for the company and
        // branch.
        if ((FParams.pAuditoria != 1 && FParams.pAuditoria != tipo.Codigo)
            || !ControleEstab().AsBoolean(empresa, estab, QLatin1String(tipo.Configuracao)))
            continue;
        // Each kind that runs adds one step to the total and names itself in the partial progress.
        if (FProgresso)
            FProgresso->IncProgressoTotal();
        IncProgresso(TextoAuditoria(tipo.Rotulo));
        if (tipo.Valores)
            AuditarValorCtbCCustoLFisico(tipo);
        else
            AuditarCCustoLFisico(tipo);
    }
}

void TVexaDPAuditoriaPat::AuditarCCustoLFisico(const TTipo &tipo)
{
    // Lists the branch's items launched inside the period that have no allocation row in the same
    // period. :pDataInicial and :pDataFinal each appear twice in the text.
    const QString sql =
        QStringLiteral("select PC.CODIGOPATRIMONIOOBJCTB, PC.CONTACTB, PC.NUMEROITEM, PC.NUMEROADICAO "
                       "from PATRIMONIOOBJCTB PC "
                       "where PC.CODIGOEMPRESA = :pCodigoEmpresa and PC.CODIGOESTAB = :pCodigoEstab "
                       "and PC.DATALCTOPAT between :pDataInicial and :pDataFinal "
                       "and not exists (select 1 from %1 A where A.CODIGOEMPRESA = PC.CODIGOEMPRESA "
                       "and A.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB "
                       "and A.DATALCTOPAT between :pDataInicial and :pDataFinal) "
                       "order by PC.CODIGOPATRIMONIOOBJCTB")
            .arg(QLatin1String(tipo.Tabela));
    const QString rotulo = TextoAuditoria(tipo.Rotulo);
    bool titulo = false;
    for (TLeitorSQL r(sql, QVariantMap{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                                       {QStringLiteral("pCodigoEstab"), FParams.pCodigoEstab},
                                       {QStringLiteral("pDataInicial"), FParams.pDataInicial},
                                       {QStringLiteral("pDataFinal"), FParams.pDataFinal}});
         r.Proxima();) {
        // std::exchange returns the old false only on the first row. The title is therefore added
        // once, and only when the kind has findings.
        if (!std::exchange(titulo, true))
            IncluirTitulo(QStringLiteral("     Itens sem ") + rotulo);
        IncluirItem(r.Inteiro(0), QStringLiteral("Item não possui nenhum ") + rotulo
                                      + QStringLiteral(" vinculado! Conta: ") + QString::number(r.Inteiro(1))
                                      + QStringLiteral(",  Item/Adição: ") + QString::number(r.Inteiro(2))
                                      + QLatin1Char('/') + QString::number(r.Inteiro(3)));
        // Each listed item advances the partial progress by one.
        IncProgresso(QString());
    }
}

// This query reads allocations without the period filter. For each item it sums the rows at the
// item's latest allocation date and sums every disposal. It returns the items whose gross value
// differs from that allocation, and the code then compares the net value.
void TVexaDPAuditoriaPat::AuditarValorCtbCCustoLFisico(const TTipo &tipo)
{
    // The current allocation of an item: its rows at its greatest date in the table.
    const QString sql =
        QStringLiteral(
            "select PC.CODIGOPATRIMONIOOBJCTB, PC.CONTACTB, PC.NUMEROITEM, PC.NUMEROADICAO, PC.VALORPATRIMONIO, "
            "A.VALORPATRIMONIOC, B.VALORBAIXA "
            "from PATRIMONIOOBJCTB PC "
            "join (select X.CODIGOPATRIMONIOOBJCTB, cast(sum(X.VALORPATRIMONIO) as numeric(15,2)) VALORPATRIMONIOC "
            "from %1 X where X.CODIGOEMPRESA = :pCodigoEmpresa and X.DATALCTOPAT = (select max(Y.DATALCTOPAT) "
            "from %1 Y where Y.CODIGOEMPRESA = X.CODIGOEMPRESA "
            "and Y.CODIGOPATRIMONIOOBJCTB = X.CODIGOPATRIMONIOOBJCTB) "
            "group by X.CODIGOPATRIMONIOOBJCTB) A on A.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB "
            "left join (select CODIGOPATRIMONIOOBJCTB, cast(sum(VALORBAIXA) as numeric(15,2)) VALORBAIXA "
            "from PATRIMONIOOBJBAIXA where CODIGOEMPRESA = :pCodigoEmpresa group by CODIGOPATRIMONIOOBJCTB) B "
            "on B.CODIGOPATRIMONIOOBJCTB = PC.CODIGOPATRIMONIOOBJCTB "
            "where PC.CODIGOEMPRESA = :pCodigoEmpresa and PC.CODIGOESTAB = :pCodigoEstab "
            "and PC.VALORPATRIMONIO <> A.VALORPATRIMONIOC "
            "order by PC.CODIGOPATRIMONIOOBJCTB")
            .arg(QLatin1String(tipo.Tabela));
    const QString rotulo = TextoAuditoria(tipo.Rotulo);
    // Values are compared as whole cents, so differences below a cent are not reported.
    const auto centavos = [](double valor) { return qRound64(valor * 100); };
    const auto valor = [](double v) { return Nutil::FormatFloat(QStringLiteral("#,##0.00"), v); };
    bool titulo = false;
    for (TLeitorSQL r(sql, QVariantMap{{QStringLiteral("pCodigoEmpresa"), FParams.pCodigoEmpresa},
                                       {QStringLiteral("pCodigoEstab"), FParams.pCodigoEstab}});
         r.Proxima();) {
        if (!std::exchange(titulo, true))
            IncluirTitulo(QStringLiteral("     Valores Conta Contábil X ") + rotulo + QStringLiteral(" diferentes"));
        // The net value is the gross value minus disposals, with a null disposal sum counting as
        // zero, rounded to two places. Example: gross 1,000.00, disposals 200.00, allocated
        // 800.00. The query returns the item because 1,000 differs from 800, but both sides are
        // 80000 cents, so it is skipped. With 750.00 allocated, the item is listed with 800.00 and
        // 750.00.
        const double liquido = Nutil::RoundValor(r.Real(4) - (r.Nulo(6) ? 0.0 : r.Real(6)), 2);
        const double alocado = r.Real(5);
        if (centavos(liquido) == centavos(alocado))
            continue;
        // Valor1 and Valor2 keep the net and allocated values in the hidden columns.
        IncluirItem(r.Inteiro(0),
                    QStringLiteral("Item possui diferenças entre o valor de Conta Contábil (") + valor(liquido)
                        + QStringLiteral(") e ") + rotulo + QStringLiteral(" (") + valor(alocado)
                        + QStringLiteral(")! Conta: ") + QString::number(r.Inteiro(1))
                        + QStringLiteral(",  Item/Adição: ") + QString::number(r.Inteiro(2)) + QLatin1Char('/')
                        + QString::number(r.Inteiro(3)),
                    liquido, alocado);
        IncProgresso(QString());
    }
}

void TVexaDPAuditoriaPat::IncluirTitulo(const QString &titulo)
{
    // A title row carries only ID and Titulo, so CodigoPat is left unset.
    nClientDataSet->Append();
    nClientDataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(++FLinha);
    nClientDataSet->FieldByName(QStringLiteral("Titulo"))->SetAsString(titulo);
    nClientDataSet->Post();
}

void TVexaDPAuditoriaPat::IncluirItem(qint64 codigo, const QString &mensagem, const QVariant &valor1,
                                      const QVariant &valor2)
{
    nClientDataSet->Append();
    nClientDataSet->FieldByName(QStringLiteral("ID"))->SetAsInteger(++FLinha);
    // The code goes into a float column, and actAbrirCadastro turns it back into a 64-bit integer.
    nClientDataSet->FieldByName(QStringLiteral("CodigoPat"))->SetAsFloat(double(codigo));
    nClientDataSet->FieldByName(QStringLiteral("MsgAuditoria"))->SetAsString(mensagem);
    nClientDataSet->FieldByName(QStringLiteral("Valor1"))->SetValue(valor1);
    nClientDataSet->FieldByName(QStringLiteral("Valor2"))->SetValue(valor2);
    nClientDataSet->Post();
}

void TVexaDPAuditoriaPat::IncProgresso(const QString &texto)
{
    if (!FProgresso)
        return;
    // An empty text advances the partial progress by one. Any other text is shown as the step's
    // label.
    if (texto.isEmpty())
        FProgresso->IncProgressoParcial(1);
    else
        FProgresso->IncProgressoParcial(texto);
}

void TVexaDPAuditoriaPat::actAbrirCadastro()
{
    TnClientDataSet *ds = nClientDataSet;
    // Nothing happens on a closed or empty grid or on a title row.
    if (!ds->Active() || ds->IsEmpty() || !ds->FieldByName(QStringLiteral("Titulo"))->AsString().isEmpty())
        return;
    // The register module is asked for under the audit key. If its data set is already open it is
    // refreshed, otherwise it is opened.
    auto *item = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(ClasseItemAuditado, QString(), ChaveItemAuditado));
    if (!item)
        throw EnErro(QStringLiteral("Classe não registrada: ") + ClasseItemAuditado);
    item->SetVerificaSelecaoManual(QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOPATRIMONIOOBJCTB"));
    TnClientDataSet *itens = item->nClientDataSet();
    if (itens->Active())
        item->Refresh();
    else
        item->Abrir();
    // The form is created only when missing. Inserting, consulting and printing are turned off on
    // it.
    if (!item->TemForm())
        item->CriarForm();
    for (const char *acao : {"nActFInserir", "nActFConsultar", "nActFImprimir"})
        item->ConfigurarActionForm(QLatin1String(acao), false);
    TnApresentacaoForm &apresentacao = item->Apresentacao();
    // An MDI-child form is switched to a normal, hidden form before the modal display.
    if (apresentacao.Estilo == efFilhoMDI) {
        apresentacao.Estilo = efNormal;
        apresentacao.Visivel = false;
    }
    Nutilform::ConfigurarPosicaoMainForm(item);
    // The register shows only the row's item of the audited company and branch.
    const QString indice = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOPATRIMONIOOBJCTB");
    // The index is changed only when it differs, and the range below depends on it.
    if (itens->IndexFieldNames() != indice)
        itens->SetIndexFieldNames(indice);
    // Any earlier range is dropped before narrowing to the row's company, branch and item. The
    // item code is converted back from the float column.
    itens->CancelRange();
    const QVariantList chave{int(FParams.pCodigoEmpresa), int(FParams.pCodigoEstab),
                             qint64(ds->FieldByName(QStringLiteral("CodigoPat"))->AsFloat())};
    itens->SetRange(chave, chave);
    // The range is cancelled when the modal form closes or the display throws, so the register is
    // not left narrowed.
    struct TCancelar {
        TnClientDataSet *ds;
        ~TCancelar() { ds->CancelRange(); }
    } cancelar{itens};
    Ndialogs::ExibirFormModal(item);
}
