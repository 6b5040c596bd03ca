-- Demo report list (Report.db): Group 11 = order reports, 12 = selection reports.
-- The templates are the standard ones shipped in data/reports/; a name ending ".frf" (an old
-- program's template) stands for our template of the same stem with ".xml". USE = 0 rows are
-- listed only when the user asks for all reports.

-- Report
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (11,1,1,'Спецификация заказа','order_items.xml',1,1);
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (11,1,1,'Спецификация заказа с эскизами створок','order_items_sketch.xml',0,1);
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (11,2,1,'Счет заказчику','invoice.xml',1,2);
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (11,3,1,'Комплектовочная ведомость заказа','order_matlist.xml',0,1);
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (11,1,0,'Спецификация заказа (старый бланк)','%ORDER_ITEMS.FRF',0,1);
INSERT INTO "Report" ("Group","SubGroup","USE","Name","FileName","Default","Copies") VALUES (12,3,1,'Комплектовочная ведомость выборки','sel_matlist.xml',1,1);
