/*
 * Declares the depreciation-configuration lookup and holds helpers that other configuration
 * modules reuse: column definitions, per-module actions, web process actions and the label of the
 * VALORSOCIETARIO column. TituloColuna passes the module's client dataset to TituloValor, which
 * scans every row to choose one grid title. The label follows TIPOCONFIGURACAO, and fiscal rows
 * (TIPODEPRECIACAO 1) do not count toward it.
 */
#include "VexaDCPATCFGBEM_U.h"

#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDefinicaoCampo.h"

namespace VexaPatCfgBem {

// The VALORSOCIETARIO entry takes its static label from RotuloValor(1). The grid title can differ
// at run time through TituloColuna.
QList<TnCampoTabela> Campos()
{
    // One shared display mask for every money column, so all values show grouped thousands and two
    // decimals.
    const QString valor = QStringLiteral("###,###,##0.00");
    return {
        {.Campo = QStringLiteral("CODIGOCFGBEM"), .Rotulo = QStringLiteral("Código Configuração"), .Visivel = false},
        {.Campo = QStringLiteral("CODIGOEMPRESA"), .Rotulo = QStringLiteral("Empresa"), .Visivel = false},
        {.Campo = QStringLiteral("CODIGOBEM"), .Rotulo = QStringLiteral("Chave do Lançamento"), .Visivel = false},
        {.Campo = QStringLiteral("TIPODEPRECIACAO"),
         .Rotulo = QStringLiteral("Forma de Depreciação"),
         .Dica = QStringLiteral("Informe a forma como deve ser calculado o Encargo para o Bem"),
         .Lista = QStringLiteral(
             "Fiscal=1;Linha reta=2;Saldos Crescentes=5;Saldos Decrescentes=3;Unidades produzidas=4")},
        {.Campo = QStringLiteral("TIPOCONFIGURACAO"),
         .Rotulo = QStringLiteral("Tipo da Configuração"),
         .Lista = QStringLiteral("Vida Útil=1;Valor Justo=2")},
        {.Campo = QStringLiteral("DATAINICIAL"),
         .Rotulo = QStringLiteral("Data Inicial"),
         .Dica = QStringLiteral("Informe a Data em que a Configuração Passa a Ser Válida")},
        {.Campo = QStringLiteral("DATAFINAL"), .Rotulo = QStringLiteral("Data Final")},
        {.Campo = QStringLiteral("VALORSOCIETARIO"), .Rotulo = RotuloValor(1),
         .FormatoExibicao = valor},
        {.Campo = QStringLiteral("VALORRESIDUAL"), .Rotulo = QStringLiteral("Valor Residual"),
         .FormatoExibicao = valor},
        {.Campo = QStringLiteral("PERCENTUALENCARGO"),
         .Rotulo = QStringLiteral("Percentual de Encargo"),
         .Dica = QStringLiteral("Informe o Percentual de Encargo Anual para a Depreciação do Bem")},
        {.Campo = QStringLiteral("VIDAUTIL"),
         .Rotulo = QStringLiteral("Vida Útil"),
         .Dica = QStringLiteral("Informe, em Meses, a vida Útil do Bem")},
        {.Campo = QStringLiteral("UNIDADEMEDIDA"), .Rotulo = QStringLiteral("Unidade de Medida")},
        {.Campo = QStringLiteral("PRODUCAOMENSALUNIDADES"),
         .Rotulo = QStringLiteral("Produção Mensal Estimada(Unidades)")},
        {.Campo = QStringLiteral("PRODUCAOTOTALUNIDADES"), .Rotulo = QStringLiteral("Capacidade de Produção(Unidades)")},
        {.Campo = QStringLiteral("ENCARGOACUMULADO"), .Rotulo = QStringLiteral("Encargo Acumulado"),
         .FormatoExibicao = valor},
        {.Campo = QStringLiteral("CONTACTBENCARGO"),
         .Rotulo = QStringLiteral("Conta Contábil Encargo"),
         .CamposChaveLookup = QStringLiteral("CONTACTB"),
         .Ajustar = [](TnDefinicaoCampo &d) { d.ClasseLookup = QStringLiteral("TLanzaDCPlanoEspec"); }},
    };
}

// Builds one action per module, 12 and then 4, so each call returns two actions that differ only
// in their module.
QList<TnAcaoMenu> Acoes(const QString &categoria, int ordem, bool direito, const QString &pai)
{
    QList<TnAcaoMenu> acoes;
    for (int modulo : {12, 4})
        acoes << TnAcaoMenu{.Categoria = categoria,
                            .Caption = QStringLiteral("Configuração Bem"),
                            .Ordem = ordem,
                            .Modulos = {modulo},
                            .Menu = false,
                            .Direito = direito,
                            .Pai = pai};
    return acoes;
}

// Only the given name, caption, image and class to open change between calls. The remaining
// settings are fixed, so every web action built here looks and behaves alike.
void AcaoWeb(TnActAbrirProcesso &acao, const QString &nome, const QString &caption, int imagem, const QString &classe)
{
    acao.Name = nome;
    acao.Category = QStringLiteral("Actions Ostrane");
    acao.Caption = caption;
    acao.ImageIndex = imagem;
    acao.MenuIndex = 0;
    acao.CriarMenu = false;
    acao.CriarHTTP = true;
    acao.SetControlaDireito(false);
    acao.LogarDB = false;
    acao.DadoAdicional = QStringLiteral("custom");
    acao.TipoWeb = QStringLiteral("principal");
    acao.ClasseCSS = QStringLiteral("btn-grid-green");
    acao.ClasseAbrir = classe;
}

// Any value other than 2, including 0, gives "Valor Societário".
QString RotuloValor(int tipoConfiguracao)
{
    return tipoConfiguracao == 2 ? QStringLiteral("Valor Justo") : QStringLiteral("Valor Societário");
}

QString TituloValor(TnClientDataSet *ds, const QString &campo)
{
    // Any other field, or a closed dataset, gives an empty title.
    if (campo.compare(QLatin1String("VALORSOCIETARIO"), Qt::CaseInsensitive) != 0 || !ds->Active())
        return QString();
    // Index 1 marks useful-life rows and index 2 marks fair-value rows; index 0 stays unused.
    bool tipos[3] = {};
    TnClientDataSet linhas;
    // A cloned cursor walks the rows without moving the grid's current row.
    linhas.CloneCursor(ds);
    // Fiscal rows are skipped. A TIPOCONFIGURACAO other than 2 counts as useful-life. For example,
    // rows (TIPODEPRECIACAO 2, TIPOCONFIGURACAO 1) and (3, 2) set both flags.
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        if (linhas.FieldByName(QStringLiteral("TIPODEPRECIACAO"))->AsInteger() != 1)
            tipos[linhas.FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->AsInteger() == 2 ? 2 : 1] = true;
    // No fair-value row, including a dataset that is empty or all fiscal, keeps the default "Valor
    // Societário".
    if (!tipos[2])
        return RotuloValor(1);
    // Both kinds present give "Valor Societário/Valor Justo". Fair-value rows alone give "Valor
    // Justo".
    return tipos[1] ? RotuloValor(1) + QLatin1Char('/') + RotuloValor(2) : RotuloValor(2);
}

} // namespace VexaPatCfgBem

// The actions come from the shared builder, so this lookup appears in modules 12 and 4 under
// category "01 Cadastros\00 Consultas" with order 10.
TVexaDCPATCFGBEM::TVexaDCPATCFGBEM(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("PATCFGBEM"),
                  .Caption = QStringLiteral("Configuração Bem"),
                  .TipoObjeto = 2,
                  .TipoForm = ntfConGrid,
                  .Parceiro = QStringLiteral("VexaDMPATCFGBEM"),
                  .Pacote = QStringLiteral("Pb"),
                  .Ordem = QStringLiteral("CODIGOCFGBEM"),
                  .Acoes = VexaPatCfgBem::Acoes(QStringLiteral("01 Cadastros\\00 Consultas"), 10, false),
                  .Campos = VexaPatCfgBem::Campos()},
                 parent)
{
}

// Callable by name through Q_INVOKABLE. It returns an empty title for any column other than
// VALORSOCIETARIO.
QString TVexaDCPATCFGBEM::TituloColuna(const QString &campo) const
{
    return VexaPatCfgBem::TituloValor(nClientDataSet(), campo);
}

VEXA_REGISTRAR_CLASSE(TVexaDCPATCFGBEM);
