/*
 * Lists the assets that may be taken as merge sources. It is keyed and indexed by company and
 * asset and limited to the selected company. Its statement comes from
 * VexaRegrasAglutinacao::SqlBensParaAglutinacao, with only an ordering appended here. The class is
 * registered for lookups after the constructor.
 */
#include "VexaDCPatBemParaAglutinacao_U.h"

#include "VexaRegrasAglutinacao.h"

TVexaDCPatBemParaAglutinacao::TVexaDCPatBemParaAglutinacao(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATBEM"),
           .Caption = QStringLiteral("Bens para Aglutinação"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Selecao = QStringLiteral("CODIGOEMPRESA"),
           .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
           .CommandText = VexaRegrasAglutinacao::SqlBensParaAglutinacao() +
                          QStringLiteral(" order by P.CODIGOEMPRESA, P.CODIGOBEM"),
           .IndiceCampos = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
           .PodeAlterarChave = false,
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\00 Consultas"),
                      .Caption = QStringLiteral("Bens para Aglutinação"),
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOESTABAGLUTINACAO"), .Rotulo = QStringLiteral("Filial")},
                      {.Campo = QStringLiteral("CODIGOBEM"), .Rotulo = QStringLiteral("Chave do Lançamento")},
                      {.Campo = QStringLiteral("NUMEROBEM"), .Rotulo = QStringLiteral("Número Bem")},
                      {.Campo = QStringLiteral("ADICAO"), .Rotulo = QStringLiteral("Adição")},
                      {.Campo = QStringLiteral("DATAAQUISICAO"), .Rotulo = QStringLiteral("Data Aquisição")},
                      {.Campo = QStringLiteral("DESCRISAO"), .Rotulo = QStringLiteral("Descrição")},
                      {.Campo = QStringLiteral("QUANTIDADE"), .Rotulo = QStringLiteral(" Quantidade")},
                      {.Campo = QStringLiteral("VALOR"),
                       .Rotulo = QStringLiteral("Valor do Bem"),
                       .FormatoExibicao = QStringLiteral("###,###,###.00")}}},
          parent)
{
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatBemParaAglutinacao);
