#include "VexaDCPatBemParaAglutinacao_U.h"

TVexaDCPatBemParaAglutinacao::TVexaDCPatBemParaAglutinacao(QObject *parent)
    : TnDMTabela(
          {.Tabela = QStringLiteral("PATBEM"),
           .Caption = QStringLiteral("Bens para Aglutinação"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Selecao = QStringLiteral("CODIGOEMPRESA"),
           .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOBEM"),
           .CommandText = QStringLiteral(
               "select P.CODIGOEMPRESA ,PC.CODIGOESTAB CODIGOESTABAGLUTINACAO,P.CODIGOBEM ,P.NUMEROBEM ,P.ADICAO "
               ",P.DATAAQUISICAO ,P.DESCRISAO ,P.QUANTIDADE ,P.VALOR from patbem P join patbemcontacontabil pc on "
               "pc.codigobem = p.codigobem join PATCFGBEM C on C.CODIGOBEM = P.CODIGOBEM where C.PERCENTUALENCARGO = 0 "
               "and ((P.SITUACAO = 0) or (P.Situacao is null)) and PC.DATAFINAL is null order by P.CODIGOEMPRESA, "
               "P.CODIGOBEM"),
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
